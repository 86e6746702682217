#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <Platform/Core/Queues/Timer.h>

namespace platform {

/// The clock and every waiting timer. In real time one thread sleeps until the next timer is due; in manual time the
/// caller of `fireNext` takes its place. Times are whole nanoseconds, so that ten steps of 0.1 s make exactly 1 s.
class Timetable {
public:
    using Ticks = std::chrono::nanoseconds;
    using Entry = std::shared_ptr<Timer::State>;
    /// Timers that are due at the same time keep the order in which they were added.
    using Entries = std::multimap<Ticks, Entry>;
    enum class Repeats : bool { no, yes };

    /// Never destroyed: its thread outlives `main`.
    static Timetable& shared();
    static Ticks toTicks(Seconds delay);

    Date now() const;
    Ticks uptime() const;

    Entry add(Queue queue, Seconds delay, Repeats repeats, Task task);
    /// Waits as a timer, which firing wakes where it waits rather than on its queue.
    void sleep(Seconds delay);
    void cancel(Timer::State& timer);
    bool isActive(const Timer::State& timer) const;
    std::size_t size() const;

    void beginManualTime(Date start);
    void endManualTime();
    void setManualDate(Date date);

    /// Moves manual time to the first timer that is due by `limit` and fires it; or else to `limit`, giving false.
    bool fireNext(Ticks limit);

private:
    struct ManualTime {
        Ticks uptime;
        Date date;
        Ticks uptimeAtDate;
    };

    // All four need the lock.
    Ticks currentUptime() const;
    void schedule(const Entry& timer, Ticks due);
    void fireFirst();
    void dispatch(const Entry& timer);

    void run(Timer::State& timer);
    void watch();

    mutable std::mutex mutex_;
    Entries entries_;
    std::optional<ManualTime> manual_;
    /// How far manual time has moved the uptime, which must not fall back afterwards.
    Ticks uptimeOffset_{};
    /// Copies of whether `manual_` is set and of `uptimeOffset_`, written under the lock, so that reading the clock in
    /// real time, which every transfer does as its bytes come, needs no lock.
    std::atomic<bool> isManual_ = false;
    std::atomic<Ticks::rep> uptimeOffsetTicks_ = 0;

    std::condition_variable changed_;
    std::condition_variable sleepersWoken_;
    bool hasWatcher_ = false;
    Ticks watcherWakesAt_ = Ticks::max();
};

/// Guarded by the timetable's lock.
struct Timer::State {
    Queue queue;
    /// Null once the timer has ended. Shared, so that the task survives cancelling its own timer.
    std::shared_ptr<Task> task;
    std::optional<Timetable::Ticks> interval;
    std::optional<Timetable::Entries::iterator> place;
    bool isOnItsQueue = false;
    /// A thread waits for it in `sleep`; its queue and task are not used.
    bool wakesSleeper = false;
};

}  // namespace platform
