#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A length of time. Literals such as `30s` and `62ms` convert to it.
using Seconds = std::chrono::duration<double>;

/// An instant. The present one comes from `Clock::now()` and nowhere else.
using Date = std::chrono::time_point<std::chrono::system_clock, Seconds>;

constexpr Date dateSince1970(double seconds) {
    return Date(Seconds(seconds));
}

constexpr double secondsSince1970(Date date) {
    return date.time_since_epoch().count();
}

/// Reads "2026-03-01T12:30:00Z" or the same with an offset such as "+02:00". Fractional seconds, and offsets such as
/// "+02" or "+0200", are refused.
std::optional<Date> parseIso8601(std::string_view text);

/// Writes "2026-03-01T12:30:00Z": in UTC, with whole seconds.
std::string formatIso8601(Date date);

/// Reads "Sun, 01 Mar 2026 12:30:00 GMT".
std::optional<Date> parseHttpDate(std::string_view text);
std::string formatHttpDate(Date date);

}  // namespace platform
