#include <Platform/Core/Queues/Internal/Dispatcher.h>

#include <climits>
#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

/// Sleeps while `word` holds `expected`, at most until `deadline`. It may return early, for no reason.
void sleepWhile(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                std::optional<std::chrono::steady_clock::time_point> deadline) {
    timespec timeout{};
    if (deadline) {
        const auto remaining = std::max(*deadline - std::chrono::steady_clock::now(), std::chrono::nanoseconds::zero());
        const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(remaining);
        timeout.tv_sec = static_cast<std::time_t>(wholeSeconds.count());
        timeout.tv_nsec = static_cast<long>(std::chrono::nanoseconds(remaining - wholeSeconds).count());
    }
    syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, expected, deadline ? &timeout : nullptr, nullptr, 0);
}

void wakeAllSleepers(const std::atomic<std::uint32_t>& word) {
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// Made when the library is loaded, which makes the loading thread the main thread.
[[maybe_unused]] const Dispatcher& loaded = Dispatcher::shared();

Task takeFirst(std::deque<Task>& tasks) {
    Task task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

}  // namespace

Dispatcher& Dispatcher::shared() {
    static auto& dispatcher = *new Dispatcher;
    return dispatcher;
}

/// Under the lock.
void Dispatcher::noteMainChange() {
    mainChanges_.fetch_add(1, std::memory_order_relaxed);
}

/// After `noteMainChange`, with or without the lock. A waiter counts itself under the lock, so one that sleeps through
/// the change was counted before it.
void Dispatcher::wakeMainWaiters() {
    if (mainWaiters_.load() > 0) wakeAllSleepers(mainChanges_);
}

/// Under the lock, which it gives up only while it sleeps. False when the deadline passed first.
bool Dispatcher::waitForMainChange(std::unique_lock<std::mutex>& lock, const auto& isDone,
                                   std::optional<std::chrono::steady_clock::time_point> deadline) {
    while (!isDone()) {
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
        const std::uint32_t seen = mainChanges_.load(std::memory_order_relaxed);
        ++mainWaiters_;
        lock.unlock();
        sleepWhile(mainChanges_, seen, deadline);
        lock.lock();
        --mainWaiters_;
    }
    return true;
}

void Dispatcher::postToMain(Task task) {
    {
        const std::lock_guard lock(mutex_);
        mainTasks_.push_back(std::move(task));
        noteMainChange();
    }
    wakeMainWaiters();
    wakeHost();
}

void Dispatcher::postToPool(Task task) {
    {
        const std::lock_guard lock(mutex_);
        poolTasks_.push_back(std::move(task));
        if (++unfinishedPoolTasks_ > threads_ && threads_ < maximumThreads) {
            ++threads_;
            std::thread(&Dispatcher::work, this).detach();
        }
    }
    poolChanged_.notify_one();
}

void Dispatcher::postToOwnThread(Task task) {
    {
        const std::lock_guard lock(mutex_);
        ownThreadTasks_.push_back(std::move(task));
        ++unfinishedPoolTasks_;
        if (ownThreadTasks_.size() > idleOwnThreads_) {
            ++idleOwnThreads_;
            std::thread(&Dispatcher::workOutsideThePool, this).detach();
        }
    }
    ownThreadTasksChanged_.notify_one();
}

void Dispatcher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        poolChanged_.wait(lock, [this] { return !poolTasks_.empty(); });
        Task task = takeFirst(poolTasks_);
        lock.unlock();
        task();
        task = nullptr;  // What it holds may post from a destructor.
        lock.lock();
        finishTask();
    }
}

/// Counted as idle from its start, so that the tasks posted meanwhile do not make another thread for this one's task.
void Dispatcher::workOutsideThePool() {
    std::unique_lock lock(mutex_);
    while (true) {
        ownThreadTasksChanged_.wait(lock, [this] { return !ownThreadTasks_.empty(); });
        --idleOwnThreads_;
        Task task = takeFirst(ownThreadTasks_);
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        ++idleOwnThreads_;
        finishTask();
    }
}

/// Under the lock.
void Dispatcher::finishTask() {
    if (--unfinishedPoolTasks_ == 0) {
        noteMainChange();
        wakeMainWaiters();
    }
}

bool Dispatcher::runMainTask() {
    mainThread_ = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    if (mainTasks_.empty()) return false;
    Task task = takeFirst(mainTasks_);
    lock.unlock();
    task();
    return true;
}

bool Dispatcher::runPendingMainTasks() {
    mainThread_ = std::this_thread::get_id();
    hostIsWoken_ = false;
    std::unique_lock lock(mutex_);
    const std::size_t pending = mainTasks_.size();
    lock.unlock();
    try {
        for (std::size_t done = 0; done < pending && runMainTask(); ++done) {
        }
    } catch (...) {
        wakeHost();
        throw;
    }
    return pending > 0;
}

void Dispatcher::waitForMainTask() {
    std::unique_lock lock(mutex_);
    waitForMainChange(lock, [this] { return !mainTasks_.empty(); }, std::nullopt);
}

bool Dispatcher::waitForMainTask(Seconds limit) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::ceil<std::chrono::steady_clock::duration>(limit);
    std::unique_lock lock(mutex_);
    return waitForMainChange(lock, [this] { return !mainTasks_.empty(); }, deadline);
}

void Dispatcher::settle() {
    while (true) {
        while (runMainTask()) {
        }
        std::unique_lock lock(mutex_);
        waitForMainChange(lock, [this] { return !mainTasks_.empty() || unfinishedPoolTasks_ == 0; }, std::nullopt);
        if (mainTasks_.empty()) return;
    }
}

void Dispatcher::setWakeUpHandler(std::function<void()> handler) {
    {
        const std::lock_guard lock(wakeUpMutex_);
        wakeUpHandler_.swap(handler);
    }
    // Tasks may be waiting already.
    hostIsWoken_ = false;
    wakeHost();
}

void Dispatcher::wakeHost() {
    if (hostIsWoken_.exchange(true)) return;
    const std::lock_guard lock(wakeUpMutex_);
    if (wakeUpHandler_) wakeUpHandler_();
}

}  // namespace platform
