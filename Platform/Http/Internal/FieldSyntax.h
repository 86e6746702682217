#pragma once

// The pieces that the values of header fields are made of.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Time/Date.h>

namespace platform {

struct NameAndValue {
    std::string_view name;
    std::optional<std::string_view> value;

    /// Splits at the first `separator`, and trims both sides.
    static NameAndValue parse(std::string_view text, char separator = '=') {
        const std::size_t position = text.find(separator);
        if (position == std::string_view::npos) return {trimmed(text), std::nullopt};
        return {trimmed(text.substr(0, position)), trimmed(text.substr(position + 1))};
    }

    bool is(std::string_view other) const { return equalsIgnoringAsciiCase(name, other); }
};

/// A whole number of seconds.
inline std::optional<Seconds> parseSeconds(std::string_view text) {
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
    if (error != std::errc() || end != text.end()) return std::nullopt;
    return Seconds(count);
}

}  // namespace platform
