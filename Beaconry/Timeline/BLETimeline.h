#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Utilities/Locked.h>

namespace beaconry {

/// One piece of work on the timeline. Cancelling it only clears its block; it keeps its place until it is due.
class BLETimelineEvent {
public:
    BLETimelineEvent(std::string name, platform::Queue where, double when, std::function<void()> what);

    const std::string& name() const { return name_; }
    const platform::Queue& where() const { return where_; }
    double when() const { return when_; }

    /// Null once cancelled.
    std::function<void()> what() const { return what_.get(); }

    std::string description() const;

private:
    friend class BLETimeline;

    const std::string name_;
    const platform::Queue where_;
    const double when_;
    platform::Locked<std::function<void()>> what_;
};

/// The library's clock and scheduler: seconds since 1970 on the device's clock, moved by an offset that can be set, and
/// named blocks that run at given times on given queues, all from one timer on the global queue. Any thread.
class BLETimeline {
public:
    /// The current time as a date.
    static platform::Date now();

    /// Within 2 ms of the due time of the event that ran last, that due time, so that a block reads the time it was
    /// meant for.
    static double currentTime();

    /// The clock reads `time` now and runs on from there.
    static void setCurrentTime(double time);

    /// Drops every pending event, then sets the time.
    static void resetToTime(double time);

    /// At the next multiple of `milliseconds` of the timeline clock.
    static std::shared_ptr<BLETimelineEvent> scheduleEvent(std::string name, std::int32_t milliseconds,
                                                           platform::Queue queue, std::function<void()> block);
    static std::shared_ptr<BLETimelineEvent> scheduleEvent(std::string name, double time, platform::Queue queue,
                                                           std::function<void()> block);
    static std::shared_ptr<BLETimelineEvent> scheduleEvent(std::string name, platform::Date date, platform::Queue queue,
                                                           std::function<void()> block);

    /// Null is ignored.
    static void cancelEvent(const std::shared_ptr<BLETimelineEvent>& event);

    /// The clock without the rounding to the last event.
    static double internalCurrentTime();

private:
    class Instance;
};

}  // namespace beaconry
