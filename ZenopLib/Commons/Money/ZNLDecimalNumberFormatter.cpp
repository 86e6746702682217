#include <ZenopLib/Commons/Money/ZNLDecimalNumberFormatter.h>

#include <cmath>
#include <string>

#include <Platform/Core/Text/Locale.h>

namespace zenop {
namespace {

/// 2^63: 64 bits hold its negative, and every whole number from there up to just below it.
constexpr double int64Bound = 0x1p63;

/// Without the digits' surroundings, and with a full stop for each decimal separator.
std::string numberCharactersOf(std::string_view text, std::string_view decimalSeparator) {
    std::string kept;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (!decimalSeparator.empty() && text.starts_with(decimalSeparator)) {
            kept += '.';
        } else if (std::string_view("-0123456789").contains(text.front())) {
            kept += text.front();
        }
    }
    return kept;
}

std::optional<Decimal> parseTyped(std::string_view text, const Locale& locale) {
    const Decimal number = Decimal::parsePrefix(numberCharactersOf(text, locale.decimalSeparator()));
    if (number.isNaN()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<Decimal> ZNLDecimalNumberFormatter::decimalNumber(double number, int roundingToDecimalPlaces) {
    // Every amount of an answer comes through here: the powers of ten that a double holds exactly need no decimal.
    static constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double factor = 0;
    if (roundingToDecimalPlaces >= 0 && roundingToDecimalPlaces < std::ssize(exactPowersOfTen)) {
        factor = exactPowersOfTen[roundingToDecimalPlaces];
    } else {
        const Decimal decimalFactor(1, roundingToDecimalPlaces);
        if (decimalFactor.isNaN() || decimalFactor.isZero()) return std::nullopt;
        factor = decimalFactor.toDouble();
    }

    const double scaled = std::nearbyint(factor * number);
    if (std::isnan(scaled) || scaled < -int64Bound || scaled >= int64Bound) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(scaled), -roundingToDecimalPlaces);
}

std::optional<Decimal> ZNLDecimalNumberFormatter::decimalNumberUsingCurrentLocale(std::string_view text) {
    return parseTyped(text, Locale::current());
}

std::optional<Decimal> ZNLDecimalNumberFormatter::decimalNumberUsingEnUsLocale(std::string_view text) {
    return parseTyped(text, Locale("en_US"));
}

}  // namespace zenop
