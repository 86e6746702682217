/*
 * Passes the host's calls on to the shared `Dispatcher`.
 */
#include <Platform/Core/Queues/MainLoop.h>

#include <Platform/Core/Queues/Internal/Dispatcher.h>

namespace platform {

void MainLoop::runUntil(const std::function<bool()>& done) {
    Dispatcher& dispatcher = Dispatcher::shared();
    while (!done()) {
        // `done` is not asked again until a task has run, so another thread that makes it true
        // must also post a task.
        while (!dispatcher.runMainTask()) {
            dispatcher.waitForMainTask();
        }
    }
}

bool MainLoop::runPending() {
    return Dispatcher::shared().runPendingMainTasks();
}

bool MainLoop::waitForTask(Seconds limit) {
    return Dispatcher::shared().waitForMainTask(limit);
}

void MainLoop::setWakeUpHandler(std::function<void()> handler) {
    Dispatcher::shared().setWakeUpHandler(std::move(handler));
}

}  // namespace platform
