#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Queues/Queue.h>

namespace platform {

class OperationQueue;

/// Work that holds its place in an `OperationQueue` from `start()` until someone calls `finish()`. Any thread.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    virtual ~Operation() = default;

    /// Begins the work. An override calls this first. The queue never starts an operation that is already finished.
    virtual void start();

    /// Ends the operation; it has left its queue when this returns. It may come before the start, and twice.
    virtual void finish();

    /// Only marks the operation, which then no longer waits for its dependencies. Ending it is the subclass's job.
    virtual void cancel();

    /// True from the moment its queue gives it a place, which may be just before `start()` runs. The queue reads
    /// both through these, so that an override decides when the operation holds its place and when it leaves.
    virtual bool isExecuting() const { return phase_ == Phase::executing; }
    virtual bool isFinished() const { return phase_ == Phase::finished; }
    bool isCancelled() const { return cancelled_; }

    std::optional<std::string> name() const;
    void setName(std::string name);

    /// This operation starts only after `other` has finished. Call it before adding this one to a queue.
    void addDependency(const std::shared_ptr<Operation>& other);

protected:
    /// Has the queue read `isExecuting()` and `isFinished()` again, for an override whose answer has changed.
    void stateDidChange() { wakeQueue(); }

private:
    friend class OperationQueue;
    enum class Phase { waiting, executing, finished };

    bool isReady() const;
    bool becomeExecuting();
    void wakeQueue();

    std::atomic<Phase> phase_ = Phase::waiting;
    std::atomic<bool> cancelled_ = false;

    mutable std::mutex mutex_;
    std::optional<std::string> name_;
    std::weak_ptr<OperationQueue> queue_;
    std::vector<std::shared_ptr<Operation>> dependencies_;
    std::vector<std::weak_ptr<Operation>> dependents_;
};

/// Starts operations in the order they were added, a limited number at a time. Any thread; always in a `shared_ptr`.
///
/// The queue is its own re-entrant lock: under `std::lock_guard(queue)`, looking at it and adding to it are one step.
class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    /// `start()` of each operation runs on `startQueue`.
    explicit OperationQueue(std::string name, std::size_t maxConcurrentOperationCount = unlimited,
                            Queue startQueue = Queue::global());
    virtual ~OperationQueue() = default;

    const std::string& name() const { return name_; }
    std::size_t maxConcurrentOperationCount() const { return limit_; }

    void addOperation(std::shared_ptr<Operation> operation);
    void cancelAllOperations();

    /// The operations that are waiting or executing, oldest first.
    std::vector<std::shared_ptr<Operation>> operations() const;
    std::size_t operationCount() const;

    void lock() const { mutex_.lock(); }
    void unlock() const { mutex_.unlock(); }

private:
    friend class Operation;

    void advance();

    const std::string name_;
    const std::size_t limit_;
    const Queue startQueue_;

    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<Operation>> operations_;
};

}  // namespace platform
