/*
 * Runs a stored callback at most once, when its holder goes away or asks for it. Moving hands the
 * callback over and leaves the source explicitly empty, so only one token can still run it.
 */
#pragma once

#include <functional>
#include <utility>

namespace platform {

/// Keeps a registration alive. Destroying, replacing or cancelling the token ends it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        // The new callback is in place before `previous` runs the old one on return.
        const Subscription previous(std::exchange(end_, std::exchange(other.end_, nullptr)));
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() {
        if (const auto end = std::exchange(end_, nullptr)) end();
    }

    explicit operator bool() const { return end_ != nullptr; }

private:
    std::function<void()> end_;
};

}  // namespace platform
