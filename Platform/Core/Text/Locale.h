#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Time/Date.h>

namespace platform {

/// A language and region, such as "de_CH". Any thread.
class Locale {
public:
    explicit Locale(std::string_view identifier);

    /// The user's locale: the system's until the host sets one.
    static Locale current();
    static void setCurrent(const Locale& locale);

    /// "en_US_POSIX", for texts that machines read.
    static Locale posix();

    const std::string& identifier() const { return identifier_; }
    std::optional<std::string> regionCode() const;
    std::string decimalSeparator() const;
    std::string groupingSeparator() const;

    auto operator<=>(const Locale&) const = default;

private:
    std::string identifier_;
};

/// A zone such as "Europe/Zurich". Any thread.
class TimeZone {
public:
    /// Nothing for an unknown identifier.
    static std::optional<TimeZone> named(std::string_view identifier);
    static TimeZone utc();

    /// The user's zone: the system's until the host sets one.
    static TimeZone current();
    static void setCurrent(const TimeZone& zone);

    const std::string& identifier() const { return identifier_; }

    auto operator<=>(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier_;
};

}  // namespace platform
