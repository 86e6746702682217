#pragma once

// The pieces that the values of header fields are made of.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Time/Date.h>

namespace platform {

/// The same as `trimmed`, without decoding the text where its ends are ASCII, as those of header fields nearly always
/// are.
inline std::string_view trimmedField(std::string_view text) {
    const auto isAsciiSpace = [](char character) {
        return character == ' ' || (character >= '\t' && character <= '\r');
    };
    std::string_view kept = text;
    while (!kept.empty() && isAsciiSpace(kept.front()))
        kept.remove_prefix(1);
    while (!kept.empty() && isAsciiSpace(kept.back()))
        kept.remove_suffix(1);
    if (kept.empty()) return text.substr(0, 0);
    const auto isAscii = [](char character) { return static_cast<unsigned char>(character) < 0x80; };
    return isAscii(kept.front()) && isAscii(kept.back()) ? kept : trimmed(text);
}

struct NameAndValue {
    std::string_view name;
    std::optional<std::string_view> value;

    /// Splits at the first `separator`, and trims both sides.
    static NameAndValue parse(std::string_view text, char separator = '=') {
        const std::size_t position = text.find(separator);
        if (position == std::string_view::npos) return {trimmedField(text), std::nullopt};
        return {trimmedField(text.substr(0, position)), trimmedField(text.substr(position + 1))};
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
