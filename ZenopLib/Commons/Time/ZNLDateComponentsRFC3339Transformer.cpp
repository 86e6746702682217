/*
 * Reads year, month and day, in that order, from the numbers between hyphens, and writes them back
 * in the same order if all three are set.
 */
#include <ZenopLib/Commons/Time/ZNLDateComponentsRFC3339Transformer.h>

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

std::optional<std::int64_t> wholeNumber(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    const char* const end = piece.data() + piece.size();
    std::int64_t number = 0;
    const auto [rest, failure] = std::from_chars(piece.data(), end, number);
    // The number must fill its piece: "01T12" stops at the "T" and counts as none.
    if (failure != std::errc() || rest != end) return std::nullopt;
    return number;
}

}  // namespace

std::optional<DateComponents> ZNLDateComponentsRFC3339Transformer::dateComponents(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string_view piece : split(text, "-")) {
        const auto number = wholeNumber(piece);
        // A piece that is no number is passed over, so "2026-03-01-x" still yields a date.
        if (!number) continue;
        // A number that 64 bits hold but an `int` does not, such as 3000000000, fails the whole
        // text.
        if (!std::in_range<int>(*number)) return std::nullopt;
        numbers.push_back(static_cast<int>(*number));
    }
    if (numbers.size() != 3) return std::nullopt;
    return DateComponents{.year = numbers[0], .month = numbers[1], .day = numbers[2]};
}

std::optional<std::string> ZNLDateComponentsRFC3339Transformer::string(const DateComponents& components) {
    if (!components.year || !components.month || !components.day) return std::nullopt;
    return fmt::format("{}-{}-{}", *components.year, *components.month, *components.day);
}

}  // namespace zenop
