#include <Platform/Core/Queues/Internal/Dispatcher.h>

namespace platform {
namespace {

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

void Dispatcher::postToMain(Task task) {
    {
        const std::lock_guard lock(mutex_);
        mainTasks_.push_back(std::move(task));
    }
    mainChanged_.notify_all();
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

void Dispatcher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        poolChanged_.wait(lock, [this] { return !poolTasks_.empty(); });
        Task task = takeFirst(poolTasks_);
        lock.unlock();
        task();
        task = nullptr;  // What it holds may post from a destructor.
        lock.lock();
        if (--unfinishedPoolTasks_ == 0) mainChanged_.notify_all();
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
    mainChanged_.wait(lock, [this] { return !mainTasks_.empty(); });
}

bool Dispatcher::waitForMainTask(Seconds limit) {
    std::unique_lock lock(mutex_);
    return mainChanged_.wait_for(lock, limit, [this] { return !mainTasks_.empty(); });
}

void Dispatcher::settle() {
    while (true) {
        while (runMainTask()) {
        }
        std::unique_lock lock(mutex_);
        mainChanged_.wait(lock, [this] { return !mainTasks_.empty() || unfinishedPoolTasks_ == 0; });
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
