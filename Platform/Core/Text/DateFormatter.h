#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Time/Date.h>

namespace platform {

enum class DateStyle { none, short_, medium, long_, full };

/// The calendar of the dates that machines read and write.
inline constexpr std::string_view gregorianCalendar = "gregorian";

/// How to write and read dates. It is a plain value that any thread may use; the costly machinery behind each
/// combination of settings is cached.
struct DateFormatter {
    /// A Unicode date pattern such as "yyyy-MM-dd". When it is empty the two styles apply, and with both of them none
    /// the text is empty.
    std::string pattern;
    DateStyle dateStyle = DateStyle::none;
    DateStyle timeStyle = DateStyle::none;

    /// Absent means the user's, at the time of each call.
    std::optional<Locale> locale;
    std::optional<TimeZone> timeZone;

    /// A calendar such as `gregorianCalendar` or "buddhist". Absent means the locale's own: the one that its
    /// "calendar" keyword names, or else the one that its region uses.
    std::optional<std::string> calendar;

    std::string format(Date date) const;

    /// Strict: the whole text must match, and "13/25" is no month and year.
    std::optional<Date> parse(std::string_view text) const;

    auto operator<=>(const DateFormatter&) const = default;
};

}  // namespace platform
