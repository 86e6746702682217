#pragma once

#include <functional>

#include <Platform/Core/Time/Date.h>

namespace platform {

/// Runs the main queue. A console host calls `runUntil`; a host with an event loop of its own sets a wake-up handler
/// and calls `runPending`. The thread that does so is the main thread (until then, the one that loaded the library).
/// What a task throws leaves through these calls, and the remaining tasks stay queued.
class MainLoop {
public:
    /// Runs tasks, sleeping between them, until `done` holds. It is asked at the start and after every task.
    static void runUntil(const std::function<bool()>& done);

    /// Runs the tasks that are queued now, but not those they post. Returns whether there was one.
    static bool runPending();

    /// Sleeps until a task is queued, at most for `limit` of real time. Returns whether there is one.
    static bool waitForTask(Seconds limit);

    /// `handler` is called, on any thread, when there is work for `runPending`. It must only signal the event loop.
    /// Once this returns, the previous handler is not running and is never called again.
    static void setWakeUpHandler(std::function<void()> handler);
};

}  // namespace platform
