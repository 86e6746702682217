#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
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
    void wakeHost();

    std::mutex mutex_;

    std::deque<Task> mainTasks_;
    std::condition_variable mainChanged_;
    std::atomic<std::thread::id> mainThread_ = std::this_thread::get_id();

    std::deque<Task> poolTasks_;
    std::condition_variable poolChanged_;
    std::size_t threads_ = 0;
    /// Queued or running.
    std::size_t unfinishedPoolTasks_ = 0;

    std::mutex wakeUpMutex_;
    std::function<void()> wakeUpHandler_;
    std::atomic<bool> hostIsWoken_ = false;
};

}  // namespace platform
