#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

/// A callback that holds `owner` weakly. It does nothing once the owner is gone, and otherwise keeps the owner alive
/// while `body` runs, so the body may capture `this`:
///
///     queue.post(whileAlive(*this, [this] { poll(); }));
///
/// The owner derives from `std::enable_shared_from_this`.
template <class Owner, class Body>
auto whileAlive(Owner& owner, Body body) {
    return [weak = owner.weak_from_this(), body = std::move(body)](auto&&... arguments) mutable {
        if (const auto alive = weak.lock()) body(std::forward<decltype(arguments)>(arguments)...);
    };
}

/// Listeners in the order they were added, each once and held weakly. Any thread.
template <class T>
class WeakList {
public:
    void add(const std::shared_ptr<T>& element) {
        const std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](const Entry& entry) { return entry.element.expired(); });
        if (element && std::ranges::find(entries_, element.get(), &Entry::address) == entries_.end()) {
            entries_.push_back({element.get(), element});
        }
    }

    void remove(const T* element) {
        const std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.address == element; });
    }

    bool contains(const T* element) const {
        const std::lock_guard lock(mutex_);
        const auto entry = std::ranges::find(entries_, element, &Entry::address);
        return entry != entries_.end() && !entry->element.expired();
    }

    /// The living elements. Iterating over this copy lets a listener change the list.
    std::vector<std::shared_ptr<T>> snapshot() const {
        std::vector<std::shared_ptr<T>> living;
        const std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_) {
            if (auto element = entry.element.lock()) living.push_back(std::move(element));
        }
        return living;
    }

    /// Calls `body` with each element that was in the list when the call began and still is when its turn comes, and
    /// holds each only for its own turn. So a listener may add or remove others, or let them go, on the way.
    template <class Body>
    void forEach(Body&& body) const {
        std::vector<Entry> entries;
        {
            const std::lock_guard lock(mutex_);
            entries = entries_;
        }
        for (const Entry& entry : entries) {
            std::shared_ptr<T> element;
            {
                const std::lock_guard lock(mutex_);
                const auto current = std::ranges::find(entries_, entry.address, &Entry::address);
                if (current == entries_.end() || current->element.owner_before(entry.element) ||
                    entry.element.owner_before(current->element)) {
                    continue;
                }
                element = current->element.lock();
            }
            if (element) body(*element);
        }
    }

private:
    struct Entry {
        const T* address;
        std::weak_ptr<T> element;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform
