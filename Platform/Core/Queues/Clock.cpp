/*
 * Forwards the static clock calls to the one shared `Timetable`, and lets a `ManualClock` switch
 * that timetable to manual time for as long as it lives. Advancing alternates between finishing
 * work and firing the next timer.
 */
#include <Platform/Core/Queues/Clock.h>

#include <Platform/Core/Queues/Internal/Dispatcher.h>
#include <Platform/Core/Queues/Internal/Timetable.h>

namespace platform {

Date Clock::now() {
    return Timetable::shared().now();
}

Seconds Clock::uptime() {
    return Timetable::shared().uptime();
}

void Clock::sleep(Seconds duration) {
    Timetable::shared().sleep(duration);
}

ManualClock::ManualClock(Date start) {
    Timetable::shared().beginManualTime(start);
}

ManualClock::~ManualClock() {
    Timetable::shared().endManualTime();
}

void ManualClock::advance(Seconds duration) {
    advance(duration, [this] { settle(); });
}

void ManualClock::advance(Seconds duration, const std::function<void()>& finishWork) {
    Timetable& timetable = Timetable::shared();
    // The end is fixed before the work runs. With one timer due after 0.4 s, advancing by 1 s
    // finishes work, fires at 0.4 s, finishes work again, then moves to 1 s and stops.
    const auto end = timetable.uptime() + Timetable::toTicks(duration);
    do {
        finishWork();
    } while (timetable.fireNext(end));
}

void ManualClock::settle() {
    Dispatcher::shared().settle();
}

void ManualClock::setDate(Date date) {
    Timetable::shared().setManualDate(date);
}

std::size_t ManualClock::pendingTimers() const {
    return Timetable::shared().size();
}

}  // namespace platform
