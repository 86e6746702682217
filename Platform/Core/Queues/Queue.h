#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <Platform/Core/Time/Date.h>

namespace platform {

using Task = std::move_only_function<void()>;

/// Where work runs. A `Queue` is a cheap handle that any thread may copy and post to; work that was posted runs even
/// when the last handle is gone.
///
/// A task on a background queue must end by itself soon. Something that waits for the outside world (a socket loop)
/// gets a thread of its own.
class Queue {
public:
    /// The queue of the services and views. It runs when the host runs it: see `MainLoop`.
    static Queue main();

    /// The shared pool, whose tasks run side by side.
    static Queue global();

    /// The executor of asynchronous work that a caller awaits, as an answer parsed in the background. Its tasks run
    /// side by side on threads outside the shared pool, so that they go on while the host's tasks fill the pool and
    /// wait for them.
    static Queue tasks();

    /// A new background queue that runs one task at a time, in order.
    static Queue serial(std::string label);

    /// Runs `task` later, never inside this call.
    void post(Task task) const;

    /// Runs `task` after `delay` on the clock. Use a `Timer` for work that may have to be called off.
    void postAfter(Seconds delay, Task task) const;

    /// Runs `task` on this queue and waits for it; at once when already on it. What the task throws is thrown here.
    void postAndWait(Task task) const;

    /// For the main queue, whether this is the main thread; otherwise, whether the running task is this queue's.
    bool isCurrent() const;

    /// Stops a development build that is not on this queue.
    void assertCurrent() const;

    const std::string& label() const;

    bool operator==(const Queue&) const = default;

    class State;

private:
    explicit Queue(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace platform
