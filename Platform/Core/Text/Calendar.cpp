/*
 * Converts between instants and calendar parts by way of a fresh ICU calendar for each call, so no
 * state is shared between threads. The `units` table pairs our optional parts with ICU's fields,
 * and the reading, building and adding methods all walk it. `startOfDay` is built from two of
 * them: it splits the date and puts it together again without the time.
 */
#include <Platform/Core/Text/Calendar.h>

#include <array>
#include <cstdlib>

#include <Platform/Core/Text/Internal/Icu.h>

namespace platform {
namespace {

struct Unit {
    std::optional<int> DateComponents::* component;
    UCalendarDateFields field;
    int firstValue;
    /// What ICU's number lacks of ours: its months start at 0.
    int shift = 0;
};

// Largest unit first, which matters when adding: 30 January plus a month and a day goes to 28
// February and then 1 March in a common year, while day first would end on 28 February. The
// extended year needs no era; 0 is the year before 1.
constexpr std::array<Unit, 6> units{{
    {&DateComponents::year, UCAL_EXTENDED_YEAR, 1},
    {&DateComponents::month, UCAL_MONTH, 1, 1},
    {&DateComponents::day, UCAL_DATE, 1},
    {&DateComponents::hour, UCAL_HOUR_OF_DAY, 0},
    {&DateComponents::minute, UCAL_MINUTE, 0},
    {&DateComponents::second, UCAL_SECOND, 0},
}};

/// Beyond this, ICU's 32-bit arithmetic on a part can overflow.
constexpr int largestPart = 1'000'000;

std::unique_ptr<icu::Calendar> calendarAt(const TimeZone& zone, Date date) {
    auto calendar = makeGregorianCalendar(zone);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toIcu(date), status);
    return calendar;
}

std::optional<Date> dateOf(const icu::Calendar& calendar, UErrorCode status = U_ZERO_ERROR) {
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromIcu(date);
}

}  // namespace

DateComponents Calendar::components(Date date) const {
    const auto calendar = calendarAt(zone_, date);
    UErrorCode status = U_ZERO_ERROR;
    DateComponents components;
    for (const Unit& unit : units) {
        components.*unit.component = calendar->get(unit.field, status) + unit.shift;
    }
    return components;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
    const auto calendar = makeGregorianCalendar(zone_);
    // Without this, the fields not set below, such as the milliseconds, would keep the moment at
    // which the calendar was made.
    calendar->clear();
    for (const Unit& unit : units) {
        const int value = (components.*unit.component).value_or(unit.firstValue);
        if (value < -largestPart || value > largestPart) return std::nullopt;
        // Month 13 is set as 12, one past ICU's December (11), and the lenient calendar carries it
        // into the next January.
        calendar->set(unit.field, value - unit.shift);
    }
    return dateOf(*calendar);
}

std::optional<Date> Calendar::adding(const DateComponents& amount, Date date) const {
    const auto calendar = calendarAt(zone_, date);
    UErrorCode status = U_ZERO_ERROR;
    for (const Unit& unit : units) {
        // After a failure ICU skips the later additions, and `dateOf` turns the failed status into
        // no date.
        if (const auto value = amount.*unit.component) calendar->add(unit.field, *value, status);
    }
    return dateOf(*calendar, status);
}

Date Calendar::startOfDay(Date date) const {
    const DateComponents all = components(date);
    // The hour, minute and second stay unknown and so become 0. When `date` refuses the parts, the
    // instant comes back unchanged.
    return this->date({all.year, all.month, all.day}).value_or(date);
}

int Calendar::daysBetween(Date from, Date to) const {
    UErrorCode status = U_ZERO_ERROR;
    // Counts full days from the time of day of `from`: Monday 23:00 to Tuesday 01:00 gives 0, not
    // 1.
    return calendarAt(zone_, from)->fieldDifference(toIcu(to), UCAL_DATE, status);
}

}  // namespace platform
