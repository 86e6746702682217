/*
 * Runs operations on a start queue, up to a limit at a time and only once their dependencies have
 * finished. Everything comes together in advance, which is called when an operation is added,
 * cancelled or finished, and for each dependent of a finished one. It claims an operation by
 * moving it from waiting to executing and posts its start.
 */
#include <Platform/Core/Operations/Operation.h>

#include <algorithm>

// A queue's lock is taken before an operation's, never after it.

namespace platform {

// Has no effect on the phase when advance has already claimed the operation.
void Operation::start() {
    becomeExecuting();
}

void Operation::finish() {
    // Waking the queue makes it drop this operation, perhaps its last owner, while the members
    // below are still needed.
    const auto keepAlive = weak_from_this().lock();
    phase_ = Phase::finished;
    wakeQueue();

    std::unique_lock lock(mutex_);
    // Both lists are emptied under the lock but used after it, since waking a dependent takes its
    // queue's lock.
    const auto dependents = std::exchange(dependents_, {});
    const auto dependencies = std::exchange(dependencies_, {});
    lock.unlock();
    for (const auto& weak : dependents) {
        if (const auto dependent = weak.lock()) dependent->wakeQueue();
    }
}

// Only marks the operation. It then counts as ready despite open dependencies, so the queue can
// start it and let it finish.
void Operation::cancel() {
    cancelled_ = true;
    wakeQueue();
}

std::optional<std::string> Operation::name() const {
    const std::lock_guard lock(mutex_);
    return name_;
}

void Operation::setName(std::string name) {
    const std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

void Operation::addDependency(const std::shared_ptr<Operation>& other) {
    {
        // The two operations are locked one after the other, never together, so adding
        // dependencies from two threads cannot deadlock.
        const std::lock_guard lock(other->mutex_);
        other->dependents_.push_back(weak_from_this());
    }
    const std::lock_guard lock(mutex_);
    dependencies_.push_back(other);
}

bool Operation::isReady() const {
    const std::lock_guard lock(mutex_);
    return cancelled_ || std::ranges::all_of(dependencies_, &Operation::isFinished);
}

bool Operation::becomeExecuting() {
    Phase expected = Phase::waiting;
    // Of several callers only one gets true, so an operation is claimed once.
    return phase_.compare_exchange_strong(expected, Phase::executing);
}

void Operation::wakeQueue() {
    std::unique_lock lock(mutex_);
    const auto queue = queue_.lock();
    // Released first because advance locks the queue and then, through isReady, this same mutex.
    lock.unlock();
    if (queue) queue->advance();
}

OperationQueue::OperationQueue(std::string name, std::size_t maxConcurrentOperationCount, Queue startQueue)
    : name_(std::move(name)), limit_(maxConcurrentOperationCount), startQueue_(std::move(startQueue)) {}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    {
        const std::lock_guard lock(operation->mutex_);
        // Set before the operation is listed, so that it can wake the queue as soon as it runs.
        // The queue itself must be owned by a shared_ptr.
        operation->queue_ = shared_from_this();
    }
    {
        const std::lock_guard lock(mutex_);
        operations_.push_back(std::move(operation));
    }
    advance();
}

void OperationQueue::cancelAllOperations() {
    // Newest first: ending an older one gives its place to the next, which must be marked by then.
    const auto all = operations();
    std::for_each(all.rbegin(), all.rend(), [](const auto& operation) { operation->cancel(); });
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    const std::lock_guard lock(mutex_);
    return operations_;
}

std::size_t OperationQueue::operationCount() const {
    const std::lock_guard lock(mutex_);
    return operations_.size();
}

/// Drops the finished operations and gives their places to those that are ready.
void OperationQueue::advance() {
    // Declared before the lock and so destroyed after it: an operation whose last owner was the
    // queue is not destroyed while the mutex is held.
    std::vector<std::shared_ptr<Operation>> releasedAfterUnlocking;
    const std::lock_guard lock(mutex_);
    releasedAfterUnlocking = operations_;
    std::erase_if(operations_, [](const auto& operation) { return operation->isFinished(); });

    auto executing = static_cast<std::size_t>(std::ranges::count_if(operations_, &Operation::isExecuting));
    for (const auto& operation : operations_) {
        if (executing >= limit_) break;
        // An operation that is already executing fails the claim and is passed over, having been
        // counted above.
        if (!operation->isReady() || !operation->becomeExecuting()) continue;
        ++executing;
        // Posted and not called here, since an operation that finishes within start would come
        // back to advance and lock this mutex again.
        startQueue_.post([operation] {
            if (!operation->isFinished()) operation->start();
        });
    }
}

}  // namespace platform
