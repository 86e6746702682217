#pragma once

#include <mutex>
#include <utility>

namespace platform {

/// A value shared between threads, reachable only under its lock.
template <class T>
class Locked {
public:
    Locked() = default;
    explicit Locked(T value) : value_(std::move(value)) {}

    T get() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    /// Gives the previous value back, so that it is destroyed outside the lock.
    T exchange(T value) {
        const std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

    void set(T value) { exchange(std::move(value)); }

    /// Runs `body` with the value under the lock. The body must not call out to code that may come back here.
    template <class Body>
    auto with(Body&& body) {
        const std::lock_guard lock(mutex_);
        return body(value_);
    }

    template <class Body>
    auto with(Body&& body) const {
        const std::lock_guard lock(mutex_);
        return body(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace platform
