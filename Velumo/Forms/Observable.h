#pragma once

// Value boxes that bind row models to their views. A `Publisher` hands each value, synchronously, to every handler
// registered with it; an `Observable` publishes each value assigned to it. Every subscription is tied to an owner
// object and ends by itself when the owner is destroyed. Main thread only; both live in a `shared_ptr`.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

#include <Platform/Core/Values/Uuid.h>

namespace velumo {

template <class Value>
class Publisher : public std::enable_shared_from_this<Publisher<Value>> {
public:
    using Handler = std::function<void(const Value&)>;

    Publisher() = default;
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;
    virtual ~Publisher() {
        for (auto& [token, entry] : observers_)
            QObject::disconnect(entry->ownerHook);
    }

    /// Calls `handler` with every value published from now on, until `removeObserver(token)` or until `owner` goes.
    /// The owner's destruction hook keeps this publisher alive.
    virtual std::string addObserver(QObject* owner, Handler handler) {
        auto token = platform::Uuid::random().toString();
        auto entry = std::make_shared<Entry>(std::move(handler), owner);
        observers_.emplace(token, entry);
        if (owner) {
            auto self = this->shared_from_this();
            entry->ownerHook =
                QObject::connect(owner, &QObject::destroyed, [self, token] { self->removeObserver(token); });
        }
        return token;
    }

    /// Ends a subscription; an unknown token changes nothing.
    virtual void removeObserver(const std::string& token) {
        auto found = observers_.find(token);
        if (found == observers_.end()) return;
        auto entry = std::move(found->second);
        observers_.erase(found);
        QObject::disconnect(entry->ownerHook);
    }

    /// Calls every registered handler once, before it returns. Handlers that subscribe during the delivery are first
    /// called on the next one; a handler that is merely removed in it is still called, but never one whose owner went.
    virtual void publish(const Value& value) { deliver(value); }

protected:
    void deliver(const Value& value) {
        auto keepAlive = this->weak_from_this().lock();
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(observers_.size());
        for (auto& [token, entry] : observers_)
            snapshot.push_back(entry);
        for (auto& entry : snapshot) {
            // Also when the subscription was removed by token before its owner went in this delivery.
            if (entry->hasOwner && !entry->owner) continue;
            auto handler = entry->handler;
            handler(value);
        }
    }

private:
    struct Entry {
        Entry(Handler handler, QObject* owner)
            : handler(std::move(handler)), owner(owner), hasOwner(owner != nullptr) {}
        Handler handler;
        QMetaObject::Connection ownerHook;
        QPointer<QObject> owner;
        bool hasOwner;
    };

    std::map<std::string, std::shared_ptr<Entry>> observers_;
};

/// A value that publishes every assignment, also of the value it already holds.
template <class Value>
class Observable : public Publisher<Value> {
public:
    using typename Publisher<Value>::Handler;
    using Publisher<Value>::addObserver;

    explicit Observable(Value value) : value_(value), oldValue_(std::move(value)) {}

    static std::shared_ptr<Observable> make(Value value) { return std::make_shared<Observable>(std::move(value)); }

    virtual const Value& value() const { return value_; }
    /// What `value` held before the latest assignment.
    const Value& oldValue() const { return oldValue_; }

    virtual void setValue(Value value) {
        // A handler may let go of the last reference to this box; the assignment still ends on it.
        auto keepAlive = this->weak_from_this().lock();
        oldValue_ = std::exchange(value_, std::move(value));
        Value published = value_;
        // A handler may assign again during this delivery; later handlers still compare with this assignment's own
        // old value, not with that of the nested one.
        duplicates_.push_back(published == oldValue_);
        struct Pop {
            std::vector<bool>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{duplicates_};
        this->deliver(published);
    }

    /// Changes the value in place, which counts as one assignment.
    template <class Change>
    void modifyValue(Change&& change) {
        Value value = this->value();
        std::forward<Change>(change)(value);
        setValue(std::move(value));
    }

    void publish(const Value& value) override { setValue(value); }

    /// With `notifyInitialValue`, calls `handler` at once with the current value. With `shouldIgnoreDuplicates`, a
    /// value equal to the one it replaced is not handed on.
    virtual std::string addObserver(QObject* owner, bool notifyInitialValue, bool shouldIgnoreDuplicates,
                                    Handler handler) {
        auto weakSelf = std::weak_ptr(std::static_pointer_cast<Observable>(this->shared_from_this()));
        auto token =
            Publisher<Value>::addObserver(owner, [weakSelf, shouldIgnoreDuplicates, handler](const Value& value) {
                auto self = weakSelf.lock();
                if (!self) return;
                bool duplicate = self->duplicates_.empty() ? value == self->oldValue_ : bool(self->duplicates_.back());
                if (shouldIgnoreDuplicates && duplicate) return;
                handler(value);
            });
        if (notifyInitialValue) {
            Value current = this->value();
            handler(current);
        }
        return token;
    }

private:
    Value value_;
    Value oldValue_;
    std::vector<bool> duplicates_;
};

template <class Value>
using ObservablePointer = std::shared_ptr<Observable<Value>>;

}  // namespace velumo
