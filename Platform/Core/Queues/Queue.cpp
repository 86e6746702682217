/*
 * Gives each kind of queue a `State` that decides where its tasks run: on the main thread, in the
 * pool, or on threads outside it. A `Queue` handle forwards to that state. Tasks off the main
 * queue go through `State::run`, which records the running queue per thread; `isCurrent`, and with
 * it `postAndWait`, relies on this record.
 */
#include <Platform/Core/Queues/Queue.h>

#include <cassert>
#include <future>

#include <Platform/Core/Queues/Internal/Dispatcher.h>
#include <Platform/Core/Queues/Internal/Timetable.h>

namespace platform {
namespace {

thread_local const Queue::State* runningQueue = nullptr;

}  // namespace

class Queue::State {
public:
    explicit State(std::string label) : label(std::move(label)) {}
    virtual ~State() = default;

    virtual void post(Task task) = 0;
    virtual bool isCurrent() const { return runningQueue == this; }

    const std::string label;

protected:
    void run(Task task) const {
        runningQueue = this;
        task();
        task = nullptr;  // What the task held is released on its queue.
        runningQueue = nullptr;
    }
};

namespace {

class MainQueue final : public Queue::State {
public:
    using State::State;
    void post(Task task) override { Dispatcher::shared().postToMain(std::move(task)); }
    bool isCurrent() const override { return Dispatcher::shared().isMainThread(); }
};

class GlobalQueue final : public Queue::State {
public:
    using State::State;
    void post(Task task) override {
        Dispatcher::shared().postToPool([this, task = std::move(task)]() mutable { run(std::move(task)); });
    }
};

// Its tasks may run at the same time, each on a thread of its own, and may wait without using up
// the pool.
class TaskQueue final : public Queue::State {
public:
    using State::State;
    void post(Task task) override {
        Dispatcher::shared().postToOwnThread([this, task = std::move(task)]() mutable { run(std::move(task)); });
    }
};

/// Borrows a thread outside the pool for as long as it has tasks, so that it goes on when the pool's tasks all wait,
/// for this queue among others.
class SerialQueue final : public Queue::State, public std::enable_shared_from_this<SerialQueue> {
public:
    using State::State;

    void post(Task task) override {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // One drain at a time keeps the tasks in order; a drain that is under way will take this
        // task too.
        if (std::exchange(isDraining_, true)) return;
        // The drain shares ownership of the queue, so tasks already posted still run after the
        // last handle is gone.
        Dispatcher::shared().postToOwnThread([self = shared_from_this()] {
            while (Task next = self->takeNext()) {
                self->run(std::move(next));
            }
        });
    }

private:
    Task takeNext() {
        const std::lock_guard lock(mutex_);
        // Cleared under the same lock that finds the list empty, so a task posted just afterwards
        // starts a new drain and none is left behind.
        isDraining_ = !tasks_.empty();
        if (!isDraining_) return nullptr;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }

    std::mutex mutex_;
    std::deque<Task> tasks_;
    bool isDraining_ = false;
};

}  // namespace

Queue Queue::main() {
    static const auto& queue = *new Queue(std::make_shared<MainQueue>("main"));
    return queue;
}

Queue Queue::global() {
    // Never destroyed, which is why `GlobalQueue` and `TaskQueue` can capture a bare `this` in the
    // tasks they post.
    static const auto& queue = *new Queue(std::make_shared<GlobalQueue>("global"));
    return queue;
}

Queue Queue::tasks() {
    static const auto& queue = *new Queue(std::make_shared<TaskQueue>("tasks"));
    return queue;
}

Queue Queue::serial(std::string label) {
    return Queue(std::make_shared<SerialQueue>(std::move(label)));
}

void Queue::post(Task task) const {
    assert(task);
    // The task may destroy this handle before `post` has returned.
    const auto state = state_;
    state->post(std::move(task));
}

void Queue::postAfter(Seconds delay, Task task) const {
    Timetable::shared().add(*this, delay, Timetable::Repeats::no, std::move(task));
}

// Runs the task directly when already on this queue, since a serial queue would otherwise wait for
// itself. What the task throws reaches the caller either way.
void Queue::postAndWait(Task task) const {
    if (isCurrent()) return task();

    std::exception_ptr thrown;
    std::promise<void> done;
    const std::future<void> waiting = done.get_future();
    // The references to the caller's locals stay valid because the caller does not leave before
    // `set_value`, which comes after their last use.
    post([&task, &thrown, done = std::move(done)]() mutable {
        try {
            task();
        } catch (...) {
            thrown = std::current_exception();
        }
        done.set_value();
    });
    waiting.wait();
    if (thrown) std::rethrow_exception(thrown);
}

bool Queue::isCurrent() const {
    return state_->isCurrent();
}

void Queue::assertCurrent() const {
    assert(isCurrent() && "called on the wrong queue");
}

const std::string& Queue::label() const {
    return state_->label;
}

}  // namespace platform
