/*
 * Reads money from JSON as a floating-point number, rounds it to two places and fails the decoding
 * where that yields nothing; writing passes the decimal on unrounded.
 */
#include <ZenopLib/Commons/Money/MoneyCoding.h>

#include <ZenopLib/Commons/Money/ZNLDecimalNumberFormatter.h>

namespace zenop {

constexpr Conversion<Decimal> asMoney{
    [](const JsonReader& json) -> Result<Decimal> {
        const auto number = json.real();
        if (!number) return Failure(number.error());
        if (const auto rounded = ZNLDecimalNumberFormatter::decimalNumber(*number)) return *rounded;
        return Failure(decodingError(DecodingFailure::dataCorrupted, "The number is out of range."));
    },
    [](const Decimal& amount) { return Value(amount); },
};

}  // namespace zenop
