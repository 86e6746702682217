#pragma once

#include <memory>

#include <Platform/Core/Queues/Queue.h>

namespace platform {

/// Runs a task on a queue when the clock says so. Destroying, replacing or cancelling the timer ends it: done on the
/// timer's own queue, that guarantees the task does not run again, even if it was already due. The task may do so too.
///
/// A negative or not-a-number delay counts as none, and one above `maximumDelay` as that.
class [[nodiscard]] Timer {
public:
    static constexpr Seconds maximumDelay = std::chrono::years(10);

    static Timer once(Queue queue, Seconds delay, Task task);

    /// Fires every `interval`, first after one interval. Turns that a busy queue misses are skipped, not made up.
    static Timer repeating(Queue queue, Seconds interval, Task task);

    Timer() = default;
    Timer(Timer&&) noexcept = default;
    Timer& operator=(Timer&& other) noexcept;
    ~Timer() { cancel(); }

    void cancel();

    /// Whether the task is still to run.
    bool isActive() const;

    struct State;

private:
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace platform
