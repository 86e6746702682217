#pragma once

// Money as text for the user, always with two fraction digits. Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Core/Text/NumberFormatter.h>
#include <ZenopLib/Commons/Money/Amount.h>

namespace zenop {

/// Writes an `Amount` as "CHF −1,234.50", with no space at which a line could break.
class AmountFormatter {
public:
    /// What stands before the digits. Only `automatic` looks at the value.
    enum class Sign { automatic = 0, plus = 1, minus = 2, never = 3 };

    /// A set of bits.
    enum class FormatOptions : std::int64_t { withoutCurrency = 0, currency = 1 };

    /// Follows the user's locale, also when that changes.
    AmountFormatter();
    explicit AmountFormatter(Locale locale);

    Locale locale() const;

    std::string format(const Amount& amount, Sign sign, FormatOptions options) const;
    std::string formatWithoutCurrency(const Amount& amount) const;

private:
    NumberFormatter numbers_;
};

using ZNLAmountFormatter = AmountFormatter;

const WireNames& wireNames(AmountFormatter::Sign);

constexpr AmountFormatter::FormatOptions operator|(AmountFormatter::FormatOptions left,
                                                   AmountFormatter::FormatOptions right) {
    return AmountFormatter::FormatOptions{std::to_underlying(left) | std::to_underlying(right)};
}

constexpr AmountFormatter::FormatOptions operator&(AmountFormatter::FormatOptions left,
                                                   AmountFormatter::FormatOptions right) {
    return AmountFormatter::FormatOptions{std::to_underlying(left) & std::to_underlying(right)};
}

constexpr AmountFormatter::FormatOptions operator^(AmountFormatter::FormatOptions left,
                                                   AmountFormatter::FormatOptions right) {
    return AmountFormatter::FormatOptions{std::to_underlying(left) ^ std::to_underlying(right)};
}

/// Whether `options` has every bit of `wanted`.
constexpr bool contains(AmountFormatter::FormatOptions options, AmountFormatter::FormatOptions wanted) {
    return (options & wanted) == wanted;
}

/// Writes a bare number in the user's locale. One that yields no text raises `ZNLInternalInconsistencyException`.
struct ZNLMoneyFormatter {
    static NumberFormatter baseFormatter();

    /// A negative number gets the locale's own minus.
    static std::string formattedAmount(const Decimal& number);
    static std::string formattedAmountRoundedToSecondDecimal(const Decimal& number);

    /// Adds no currency code.
    static std::string formatCHFAmount(const Decimal& number);
    static std::string formatMoneyAmount(const Decimal& number, std::string_view currency);

    /// With "+" or "−" unless the number is zero, which is decided before rounding.
    static std::string signedAmount(const Decimal& number);
};

}  // namespace zenop
