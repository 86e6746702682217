#pragma once

#include <cstddef>
#include <functional>

#include <Platform/Core/Time/Date.h>

namespace platform {

/// The one clock under every date, timer and delay. Any thread.
class Clock {
public:
    /// The device's time, which its user can change.
    static Date now();

    /// Time since an arbitrary start. It never jumps, so it is the one to measure with.
    static Seconds uptime();

    /// Blocks the calling thread until `duration` has passed. It needs no queue, so it ends when every queue is busy
    /// too; under a `ManualClock` it counts as a waiting timer, which `advance` ends.
    static void sleep(Seconds duration);
};

/// While one exists, the clock stands still and moves only by `advance`. For tests and simulations; main thread only,
/// and only one at a time.
class ManualClock {
public:
    /// 2026-01-15T12:00:00Z
    static constexpr Date defaultStart = dateSince1970(1'768'478'400);

    explicit ManualClock(Date start = defaultStart);
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock();

    /// Moves on by `duration`. Each timer on the way fires at its own time, in order, and all the work it sets off, on
    /// whichever queue, ends before the next one fires.
    void advance(Seconds duration);

    /// The same, with `finishWork` in the place of `settle`, for work that goes on outside the queues.
    void advance(Seconds duration, const std::function<void()>& finishWork);

    /// Runs the main queue until no queue has work left, without moving the clock.
    void settle();

    /// Sets the date as a user would: no timer notices.
    void setDate(Date date);

    /// How many timers are waiting. An idle library has none.
    std::size_t pendingTimers() const;
};

}  // namespace platform
