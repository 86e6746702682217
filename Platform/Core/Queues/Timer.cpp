/*
 * Hands timers out as handles on entries in the shared Timetable: the factories add an entry, and
 * cancelling or destroying the handle ends it.
 */
#include <Platform/Core/Queues/Timer.h>

#include <Platform/Core/Queues/Internal/Timetable.h>

namespace platform {

Timer Timer::once(Queue queue, Seconds delay, Task task) {
    return Timer(Timetable::shared().add(std::move(queue), delay, Timetable::Repeats::no, std::move(task)));
}

Timer Timer::repeating(Queue queue, Seconds interval, Task task) {
    return Timer(Timetable::shared().add(std::move(queue), interval, Timetable::Repeats::yes, std::move(task)));
}

Timer& Timer::operator=(Timer&& other) noexcept {
    // The old state leaves with `previous`, whose destructor cancels it once the new one is in
    // place.
    const Timer previous(std::exchange(state_, std::move(other.state_)));
    return *this;
}

void Timer::cancel() {
    // Emptying `state_` first makes a second call, or the destructor afterwards, do nothing.
    if (const auto state = std::move(state_)) Timetable::shared().cancel(*state);
}

bool Timer::isActive() const {
    return state_ && Timetable::shared().isActive(*state_);
}

}  // namespace platform
