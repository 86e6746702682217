/*
 * Keeps the waiting timers sorted by due time and, when one's time comes, posts it to its queue or
 * wakes its sleeper. In real time a detached watcher thread, made with the first scheduled timer,
 * does the firing; in manual time `fireNext` does it instead. Both go through `fireFirst`, under
 * the one lock that guards timers and manual state. Tasks run later, from `run`, with the lock
 * released, so that they can add or cancel timers.
 */
#include <Platform/Core/Queues/Internal/Timetable.h>

#include <algorithm>
#include <thread>

#include <Platform/Core/Errors/Exception.h>

namespace platform {
namespace {

constexpr Timetable::Ticks shortestInterval = std::chrono::milliseconds(1);

Timetable::Ticks systemUptime() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace

Timetable& Timetable::shared() {
    static auto& timetable = *new Timetable;
    return timetable;
}

// Anything not above zero gives zero. The cut to the maximum comes before the rounding, so that a
// huge delay is never converted.
Timetable::Ticks Timetable::toTicks(Seconds delay) {
    return delay.count() > 0 ? std::chrono::round<Ticks>(std::min(delay, Timer::maximumDelay)) : Ticks::zero();
}

Date Timetable::now() const {
    if (!isManual_.load(std::memory_order_acquire)) return std::chrono::system_clock::now();
    const std::lock_guard lock(mutex_);
    if (!manual_) return std::chrono::system_clock::now();
    return manual_->date + Seconds(manual_->uptime - manual_->uptimeAtDate);
}

Timetable::Ticks Timetable::uptime() const {
    // The offset is written before manual time ends, so whoever sees it ended sees the offset too.
    if (!isManual_.load(std::memory_order_acquire)) {
        return systemUptime() + Ticks(uptimeOffsetTicks_.load(std::memory_order_relaxed));
    }
    const std::lock_guard lock(mutex_);
    return currentUptime();
}

Timetable::Ticks Timetable::currentUptime() const {
    return manual_ ? manual_->uptime : systemUptime() + uptimeOffset_;
}

Timetable::Entry Timetable::add(Queue queue, Seconds delay, Repeats repeats, Task task) {
    auto timer =
        std::make_shared<Timer::State>(Timer::State{std::move(queue), std::make_shared<Task>(std::move(task))});
    // At least 1 ms, so that `fireFirst` never divides by zero and a repeating timer never takes
    // the zero-wait path below.
    if (repeats == Repeats::yes) timer->interval = std::max(toTicks(delay), shortestInterval);
    const Ticks wait = timer->interval.value_or(toTicks(delay));

    const std::lock_guard lock(mutex_);
    if (wait == Ticks::zero()) {
        dispatch(timer);
    } else {
        schedule(timer, currentUptime() + wait);
    }
    return timer;
}

void Timetable::sleep(Seconds delay) {
    const Ticks wait = toTicks(delay);
    if (wait == Ticks::zero()) return;
    const auto timer = std::make_shared<Timer::State>(Timer::State{.queue = Queue::main(), .wakesSleeper = true});

    std::unique_lock lock(mutex_);
    schedule(timer, currentUptime() + wait);
    // `fireFirst` clears `place` before it notifies. All sleepers share one condition variable, so
    // each checks its own timer.
    sleepersWoken_.wait(lock, [&] { return !timer->place; });
}

void Timetable::schedule(const Entry& timer, Ticks due) {
    timer->place = entries_.emplace(due, timer);
    if (!std::exchange(hasWatcher_, true)) std::thread(&Timetable::watch, this).detach();
    // The watcher needs waking only for a timer due before it would wake by itself; while it is
    // idle, its wake time is the maximum.
    if (!manual_ && due < watcherWakesAt_) changed_.notify_one();
}

void Timetable::cancel(Timer::State& timer) {
    // Declared before the lock and so destroyed after it: what the task holds may call the
    // timetable from a destructor, and the mutex is not recursive.
    std::shared_ptr<Task> releasedAfterUnlocking;
    const std::lock_guard lock(mutex_);
    releasedAfterUnlocking = std::move(timer.task);
    if (const auto place = std::exchange(timer.place, std::nullopt)) entries_.erase(*place);
}

bool Timetable::isActive(const Timer::State& timer) const {
    const std::lock_guard lock(mutex_);
    return timer.task != nullptr;
}

std::size_t Timetable::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

void Timetable::fireFirst() {
    const auto [due, timer] = *entries_.begin();
    entries_.erase(entries_.begin());
    timer->place.reset();
    if (const auto interval = timer->interval) {
        // Missed turns are skipped, not made up. With a turn due at 10 s, an interval of 2 s and
        // the clock at 15 s, two were missed and the next is due at 16 s, still in step.
        const auto missedTurns = (currentUptime() - due) / *interval;
        schedule(timer, due + (missedTurns + 1) * *interval);
    }
    dispatch(timer);
}

void Timetable::dispatch(const Entry& timer) {
    if (timer->wakesSleeper) return sleepersWoken_.notify_all();
    // A repeating timer whose last turn has not begun yet is not posted again, so turns do not
    // pile up on a busy queue.
    if (!std::exchange(timer->isOnItsQueue, true)) timer->queue.post([this, timer] { run(*timer); });
}

void Timetable::run(Timer::State& timer) {
    std::unique_lock lock(mutex_);
    timer.isOnItsQueue = false;
    // A single-shot timer gives up its task here and so counts as ended while it runs; a repeating
    // one shares it. Null means that it was cancelled after being posted.
    const auto task = timer.interval ? timer.task : std::move(timer.task);
    lock.unlock();
    if (task) (*task)();
}

void Timetable::watch() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (manual_ || entries_.empty()) {
            watcherWakesAt_ = Ticks::max();
            changed_.wait(lock);
        } else if (const Ticks due = entries_.begin()->first, now = currentUptime(); due > now) {
            watcherWakesAt_ = due;
            changed_.wait_for(lock, due - now);
        } else {
            fireFirst();
        }
    }
}

void Timetable::beginManualTime(Date start) {
    const std::lock_guard lock(mutex_);
    if (manual_) throw Exception("ManualClockException", "There is a manual clock already.");
    // A whole second, so that differences of uptimes in seconds come out the same in every run.
    const Ticks uptime = std::chrono::ceil<std::chrono::seconds>(currentUptime());
    manual_ = ManualTime{uptime, start, uptime};
    isManual_.store(true, std::memory_order_release);
}

void Timetable::endManualTime() {
    const std::lock_guard lock(mutex_);
    // Uptime goes on from where manual time stopped: with 160 s manual and 100 s system uptime,
    // the offset is 60 s.
    uptimeOffset_ = manual_->uptime - systemUptime();
    manual_.reset();
    uptimeOffsetTicks_.store(uptimeOffset_.count(), std::memory_order_relaxed);
    isManual_.store(false, std::memory_order_release);
    changed_.notify_one();
}

void Timetable::setManualDate(Date date) {
    const std::lock_guard lock(mutex_);
    manual_->date = date;
    manual_->uptimeAtDate = manual_->uptime;
}

bool Timetable::fireNext(Ticks limit) {
    const std::lock_guard lock(mutex_);
    const bool isDue = !entries_.empty() && entries_.begin()->first <= limit;
    // A timer that is already overdue fires at the current uptime, which must not go back.
    manual_->uptime = std::max(manual_->uptime, isDue ? entries_.begin()->first : limit);
    if (isDue) fireFirst();
    return isDue;
}

}  // namespace platform
