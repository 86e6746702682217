#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <Platform/Core/Utilities/Subscription.h>

namespace platform {

struct Notification {
    std::string_view name;
    /// Only an identity to compare with.
    const void* sender = nullptr;
    std::any object;

    /// The object, when it is exactly a `T`.
    template <class T>
    const T* objectAs() const {
        return std::any_cast<T>(&object);
    }
};

/// Tells observers of named events, on the posting thread, in the order they registered. Any thread.
///
/// An observer whose token has ended is not called again, not even by a post that is under way. A call that has already
/// begun on another thread is not waited for, so a handler for such notifications holds its owner weakly.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();

    Subscription addObserver(std::string_view name, Handler handler);

    /// Hears only what `sender` posts.
    Subscription addObserver(std::string_view name, const void* sender, Handler handler);

    void post(std::string_view name, const void* sender = nullptr, std::any object = {}) const;

    /// Whether a post would reach anyone now, so that a poster can spare itself making an object that nobody reads.
    bool isObserved(std::string_view name, const void* sender = nullptr) const;

private:
    struct Observers;
    std::shared_ptr<Observers> observers_;
};

}  // namespace platform
