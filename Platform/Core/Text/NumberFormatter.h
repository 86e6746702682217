#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Values/Decimal.h>

namespace platform {

enum class NumberStyle { none, decimal, currency, percent };

/// How to write and read numbers. It is a plain value that any thread may use; the costly machinery behind each
/// combination of settings is cached. A setting that is absent follows the style and the locale.
struct NumberFormatter {
    NumberStyle style = NumberStyle::none;

    /// Absent means the user's, at the time of each call.
    std::optional<Locale> locale;

    std::optional<int> minimumIntegerDigits;
    std::optional<int> minimumFractionDigits;
    std::optional<int> maximumFractionDigits;
    std::optional<bool> usesGroupingSeparator;
    std::optional<std::string> currencyCode;
    std::optional<std::string> minusSign;
    Decimal::Rounding rounding = Decimal::Rounding::halfEven;

    /// Exact: the digits never pass through a double.
    std::string format(const Decimal& number) const;

    /// The whole text must be a number.
    std::optional<Decimal> parse(std::string_view text) const;

    auto operator<=>(const NumberFormatter&) const = default;
};

}  // namespace platform
