#pragma once

#include <optional>

#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Time/Date.h>

namespace platform {

/// A Gregorian date and time of day, any part of which may be unknown.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;

    bool operator==(const DateComponents&) const = default;
};

/// The Gregorian calendar in one time zone. Any thread.
class Calendar {
public:
    explicit Calendar(TimeZone zone = TimeZone::current()) : zone_(std::move(zone)) {}

    DateComponents components(Date date) const;

    /// Unknown parts take their first value, and parts out of range carry over: month 13 is January of the next year.
    std::optional<Date> date(const DateComponents& components) const;

    /// Adds each known part as a calendar does: a month after 31 January is the end of February.
    std::optional<Date> adding(const DateComponents& amount, Date date) const;

    Date startOfDay(Date date) const;

    /// How many whole calendar days lie between the two instants; negative when `to` is earlier.
    int daysBetween(Date from, Date to) const;

private:
    TimeZone zone_;
};

}  // namespace platform
