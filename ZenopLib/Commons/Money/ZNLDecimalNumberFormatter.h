#pragma once

#include <optional>
#include <string_view>

#include <Platform/Core/Values/Decimal.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Turns backend numbers and typed texts into decimals. Any thread.
struct ZNLDecimalNumberFormatter {
    /// Scales `number` in double precision and rounds that half to even, so 1.005 gives 1. Nothing when the scaled
    /// number is not finite or does not fit into 64 bits.
    static std::optional<Decimal> decimalNumber(double number, int roundingToDecimalPlaces = 2);

    // These ignore all but digits, "-" and the locale's decimal separator: "CHF 1'234.50" is 1234.5.
    static std::optional<Decimal> decimalNumberUsingCurrentLocale(std::string_view text);
    static std::optional<Decimal> decimalNumberUsingEnUsLocale(std::string_view text);
};

}  // namespace zenop
