/*
 * Keeps one list of events sorted by due time and posts their blocks to the queues they name. A
 * single timer waits for the front event; when it fires, executeFrontBlock takes that event,
 * updateTimer gathers others already due and arms the timer again, and dispatch posts the blocks
 * once the lock is released. Time is the system date plus an adjustable offset. Cancelling only
 * empties an event's block, and the event itself stays in the list until its turn.
 */
#include <Beaconry/Timeline/BLETimeline.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <vector>

#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Timer.h>

namespace beaconry {

using namespace platform;

BLETimelineEvent::BLETimelineEvent(std::string name, Queue where, double when, std::function<void()> what)
    : name_(std::move(name)), where_(std::move(where)), when_(when), what_(std::move(what)) {}

std::string BLETimelineEvent::description() const {
    return fmt::format("<BLETimelineEvent: {}><name={},what={},when={:f},where={}>", static_cast<const void*>(this),
                       name_, what_.get() ? "block" : "(null)", when_, where_.label());
}

class BLETimeline::Instance {
public:
    static Instance& shared() {
        // Never destroyed, so the pointer that the timer's block captures stays valid until the
        // process ends.
        static auto& instance = *new Instance;
        return instance;
    }

    double internalCurrentTime() const { return secondsSince1970(Clock::now()) + currentTimeOffset_.load(); }

    double currentTime() const {
        const double internal = internalCurrentTime();
        const double last = timeOfLastEvent_.load();
        // Within 2 ms of the last event's due time, that due time itself is returned, so a block
        // sees the time it was scheduled for. With an event due at 100.000, a reading at 100.001
        // gives 100.000 and one at 100.005 stays as it is.
        return std::abs(internal - last) < 0.002 ? last : internal;
    }

    void setCurrentTime(double time) {
        const std::lock_guard lock(mutex_);
        // Cleared first so that the difference is taken from the bare system date; otherwise the
        // old offset would enter the new one. With the system at 1000 and a wanted time of 50, the
        // offset becomes -950.
        currentTimeOffset_ = 0;
        currentTimeOffset_ = time - currentTime();
    }

    void resetToTime(double time) {
        const std::lock_guard lock(mutex_);
        // Emptying the blocks releases what they captured, even while callers still hold the
        // events.
        for (const auto& event : scheduledEvents_)
            event->what_.set(nullptr);
        // The timer stays armed; if nothing is scheduled before it fires, it finds an empty list
        // and returns.
        scheduledEvents_.clear();
        setCurrentTime(time);
    }

    std::shared_ptr<BLETimelineEvent> scheduleEvent(std::string name, double time, Queue queue,
                                                    std::function<void()> block) {
        auto event = std::make_shared<BLETimelineEvent>(std::move(name), std::move(queue), time, std::move(block));
        std::vector<std::shared_ptr<BLETimelineEvent>> due;
        {
            const std::lock_guard lock(mutex_);
            // Looks for the first event that is strictly later, so events with equal times keep
            // the order in which they were scheduled.
            const auto place =
                std::ranges::find_if(scheduledEvents_, [&](const auto& scheduled) { return scheduled->when() > time; });
            // Must be worked out before the insertion, which changes begin. An empty list counts
            // as front too.
            const bool isFront = place == scheduledEvents_.begin();
            scheduledEvents_.insert(place, event);
            // The timer counts the system's uptime, while events fall due by the date. When the date has moved past
            // the front, a timer that followed the date would have fired already; this one may still wait for hours.
            if (isFront || scheduledEvents_.front()->when() <= internalCurrentTime()) due = updateTimer();
        }
        // Outside the lock, because dispatch calls the host's logger. An event that is already due
        // is posted before the caller receives it, so cancelling it then comes too late.
        dispatch(due);
        return event;
    }

    void cancelEvent(BLETimelineEvent& event) { event.what_.set(nullptr); }

private:
    /// Arms the timer for the front event, or hands back the events that are already due, in list order. Under the
    /// lock.
    std::vector<std::shared_ptr<BLETimelineEvent>> updateTimer() {
        std::vector<std::shared_ptr<BLETimelineEvent>> due;
        // One pass collects everything that is due, so late events do not each wait for a timer of
        // their own.
        while (!scheduledEvents_.empty() && scheduledEvents_.front()->when() - internalCurrentTime() <= 0) {
            due.push_back(takeFront());
        }
        const double delay = scheduledEvents_.empty() ? 0.1 : scheduledEvents_.front()->when() - internalCurrentTime();
        // Makes every earlier timer's block outdated: one armed as 4 returns without effect once
        // the number is 5.
        const std::uint64_t generation = ++generation_;
        // A hair late rather than early, so that the front is due when the timer fires.
        timer_ = Timer::once(timerQueue_, Seconds(delay + 1e-6), [this, generation] { executeFrontBlock(generation); });
        return due;
    }

    std::shared_ptr<BLETimelineEvent> takeFront() {
        auto front = std::move(scheduledEvents_.front());
        scheduledEvents_.pop_front();
        // The due time rather than the actual time, which is what currentTime snaps to.
        timeOfLastEvent_ = front->when();
        return front;
    }

    void executeFrontBlock(std::uint64_t generation) {
        std::vector<std::shared_ptr<BLETimelineEvent>> due;
        {
            const std::lock_guard lock(mutex_);
            // A timer that was armed again meanwhile has a successor that knows the present front.
            if (generation != generation_) return;
            if (scheduledEvents_.empty()) {
                bleLog(8, "BLETimeline: executeFrontBlock: nothing to do");
                return;
            }
            due.push_back(takeFront());
            // Arms the timer for the next event as well; the events it returns come after the
            // front, which keeps the list order.
            const auto more = updateTimer();
            due.insert(due.end(), more.begin(), more.end());
        }
        dispatch(due);
    }

    static void dispatch(const std::vector<std::shared_ptr<BLETimelineEvent>>& events) {
        for (const auto& event : events) {
            // From here on the block is independent of the event, so a later cancel no longer
            // stops it.
            auto block = event->what();
            if (!block) {
                bleLog(8, "BLETimeline: executeFrontBlock: {} <cancelled>", event->name());
                continue;
            }
            bleLog(8, "BLETimeline: executeFrontBlock: {}", event->name());
            event->where().post(std::move(block));
        }
    }

    // Recursive because resetToTime calls setCurrentTime while holding it.
    std::recursive_mutex mutex_;
    std::list<std::shared_ptr<BLETimelineEvent>> scheduledEvents_;
    /// A background queue of its own rather than the shared pool, so that scanning goes on while the host's tasks
    /// fill the pool.
    const Queue timerQueue_ = Queue::serial("ch.zenop.beaconry.timeline");
    Timer timer_;
    std::uint64_t generation_ = 0;
    std::atomic<double> currentTimeOffset_ = 0;
    std::atomic<double> timeOfLastEvent_ = 0;
};

Date BLETimeline::now() {
    return dateSince1970(currentTime());
}

double BLETimeline::currentTime() {
    return Instance::shared().currentTime();
}

double BLETimeline::internalCurrentTime() {
    return Instance::shared().internalCurrentTime();
}

void BLETimeline::setCurrentTime(double time) {
    Instance::shared().setCurrentTime(time);
}

void BLETimeline::resetToTime(double time) {
    Instance::shared().resetToTime(time);
}

std::shared_ptr<BLETimelineEvent> BLETimeline::scheduleEvent(std::string name, std::int32_t milliseconds, Queue queue,
                                                             std::function<void()> block) {
    // Rounds up to the next multiple of the period, so events with the same period fall due
    // together and repeated scheduling does not drift. At 10.000 s with 62 ms, 161 whole periods
    // have passed, which gives 9982 + 62 = 10044 ms. The period must be above 0, since it is a
    // divisor.
    const double due = (std::floor(internalCurrentTime() * 1000 / milliseconds) * milliseconds + milliseconds) * 0.001;
    return Instance::shared().scheduleEvent(std::move(name), due, std::move(queue), std::move(block));
}

std::shared_ptr<BLETimelineEvent> BLETimeline::scheduleEvent(std::string name, double time, Queue queue,
                                                             std::function<void()> block) {
    return Instance::shared().scheduleEvent(std::move(name), time, std::move(queue), std::move(block));
}

std::shared_ptr<BLETimelineEvent> BLETimeline::scheduleEvent(std::string name, Date date, Queue queue,
                                                             std::function<void()> block) {
    // The date is taken relative to now(), which may be snapped to the last event. If now() says
    // 100.000 while the internal time is 100.001, a date of 101.000 falls due at 101.001, a full
    // second ahead.
    const double due = secondsSince1970(date) + internalCurrentTime() - secondsSince1970(now());
    return Instance::shared().scheduleEvent(std::move(name), due, std::move(queue), std::move(block));
}

void BLETimeline::cancelEvent(const std::shared_ptr<BLETimelineEvent>& event) {
    // Null is accepted, so a caller may cancel before it has scheduled anything.
    if (event) Instance::shared().cancelEvent(*event);
}

}  // namespace beaconry
