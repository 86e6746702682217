#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <Platform/Core/Queues/Queue.h>

namespace platform {

/// The main queue's tasks and the pool of threads behind all other queues. They share one lock, so that "no queue has
/// work left" can be read at a single moment.
class Dispatcher {
public:
    /// Never destroyed: its threads outlive `main`.
    static Dispatcher& shared();

    void postToMain(Task task);
    void postToPool(Task task);
    /// Runs `task` on a thread outside the pool: an idle one of those it made before, or a new one. For queues that
    /// must go on while the pool's tasks all wait.
    void postToOwnThread(Task task);

    bool isMainThread() const { return mainThread_ == std::this_thread::get_id(); }

    /// Runs the main queue's oldest task, if there is one.
    bool runMainTask();
    bool runPendingMainTasks();
    void waitForMainTask();
    bool waitForMainTask(Seconds limit);
    void setWakeUpHandler(std::function<void()> handler);

    /// Runs the main queue until it is empty while the pool is idle.
    void settle();

private:
    static constexpr std::size_t maximumThreads = 64;

    void work();
    void workOutsideThePool();
    void finishTask();
    void wakeHost();

    // What the main queue's waiters wait for. They hold the lock before and after, but not while they sleep.
    void noteMainChange();
    void wakeMainWaiters();
    bool waitForMainChange(std::unique_lock<std::mutex>& lock, const auto& isDone,
                           std::optional<std::chrono::steady_clock::time_point> deadline);

    std::mutex mutex_;

    std::deque<Task> mainTasks_;
    /// Counts the changes that a waiter of the main queue may be waiting for; it sleeps on this word. A condition
    /// variable would leave the lock marked as contended after each wake-up, so that the next unlock would enter the
    /// kernel for nothing.
    std::atomic<std::uint32_t> mainChanges_ = 0;
    std::atomic<std::uint32_t> mainWaiters_ = 0;
    std::atomic<std::thread::id> mainThread_ = std::this_thread::get_id();

    std::deque<Task> poolTasks_;
    std::condition_variable poolChanged_;
    std::size_t threads_ = 0;
    /// Queued or running, in the pool or outside it.
    std::size_t unfinishedPoolTasks_ = 0;

    std::deque<Task> ownThreadTasks_;
    std::condition_variable ownThreadTasksChanged_;
    /// Threads outside the pool that wait for a task and have not yet taken one.
    std::size_t idleOwnThreads_ = 0;

    std::mutex wakeUpMutex_;
    std::function<void()> wakeUpHandler_;
    std::atomic<bool> hostIsWoken_ = false;
};

}  // namespace platform
