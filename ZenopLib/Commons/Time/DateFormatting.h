#pragma once

// The library's shared date formats and its other operations on dates. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Text/DateFormatter.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// "2026-03-01T12:30:00Z". It reads "Z" or an offset of hours and minutes such as "+02:00", but no "+02", no "+0200"
/// and no fractional seconds.
struct ISO8601DateFormatter {
    std::string format(Date date) const { return formatIso8601(date); }
    std::optional<Date> parse(std::string_view text) const { return parseIso8601(text); }
};

const ISO8601DateFormatter& sharedZNLISO8601DateFormatter();

/// "2026-03-01T12:30:00", in UTC.
const DateFormatter& sharedZNLDateAndTimeFormatter();

/// "2026-03-01", in UTC.
const DateFormatter& sharedZNLDateFormatter();

/// "Sun, 01 Mar 2026 12:30:00 GMT".
const DateFormatter& sharedRFC2616DateFormatter();

// With the ISO 8601 formatter.
std::optional<Date> znl_dateFromString(std::string_view text);
std::string znl_stringFromDate(Date date);

/// A short date and a medium time, in the user's locale and zone.
std::string znl_userReadableStringFromDate(Date date);

constexpr bool znl_isLaterThan(Date date, Date other) {
    return date > other;
}

constexpr bool znl_isEarlierThan(Date date, Date other) {
    return date < other;
}

/// Milliseconds since 1970, rounded to the nearest.
double znl_toTimestamp(Date date);

/// Milliseconds since 1970, rounded down, in the user's digits.
std::string znl_formatAsMillisecondsSinceEpoch(Date date);

/// Reads the number that `text` starts with, or else 0. Nothing only for no text.
std::optional<Date> znl_dateFromMillisecondsSinceEpochString(std::optional<std::string_view> text);

}  // namespace zenop
