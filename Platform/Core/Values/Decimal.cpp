/*
 * Does base-10 arithmetic on a 128-bit coefficient and a power of ten. The binary operators widen
 * their operands to `Wide`, compute there and hand the result to `fit`, which rounds it to the
 * digits and exponents that can be stored. Parsed text takes the same way when it has too many
 * digits. Results are built by `make`, which gives each value a single form; equality and `hash`
 * depend on that. Not-a-number has to be tested before any arithmetic, because its coefficient is
 * 0 and would count as zero.
 */
#include <Platform/Core/Values/Decimal.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <boost/multiprecision/cpp_int.hpp>
#include <fmt/format.h>

namespace platform {
namespace {

__extension__ using Coefficient = unsigned __int128;

/// Holds any exact intermediate result: two coefficients aligned across the whole exponent range need 331 digits.
using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_int_backend<1280, 1280, boost::multiprecision::signed_magnitude>,
    boost::multiprecision::et_off>;

constexpr int maximumDigits = 38;
constexpr int minimumExponent = -128;
constexpr int maximumExponent = 127;

// An exponent of zero or less gives 1, so callers must not ask for a negative power.
template <class Integer>
constexpr Integer powerOfTen(int exponent) {
    Integer power = 1;
    for (; exponent > 0; --exponent) {
        power *= 10;
    }
    return power;
}

// 10^38 still fits into 128 unsigned bits, which reach about 3.4 × 10^38. A coefficient that
// rounds up to exactly this limit therefore converts intact, and `make` then strips its zeros.
constexpr Coefficient coefficientLimit = powerOfTen<Coefficient>(maximumDigits);

// Zero counts as having no digits; 999 has three.
int digitCount(const Wide& magnitude) {
    int count = 0;
    for (Wide power = 1; power <= magnitude; power *= 10) {
        ++count;
    }
    return count;
}

/// `number` without its last `count` digits.
Wide dropDigits(const Wide& number, int count, Decimal::Rounding rounding) {
    using enum Decimal::Rounding;
    // Beyond one digit more than the number has, the outcome no longer changes.
    const Wide unit = powerOfTen<Wide>(std::min(count, digitCount(abs(number)) + 1));
    // Division truncates toward zero, so rounding only has to decide whether to go one step
    // further from zero. Comparing twice the remainder with `unit` finds the half without
    // fractions. With one digit dropped, halfEven turns 25 into 2 and 35 into 4, and floor turns
    // -21 into -3.
    const Wide kept = number / unit;
    const Wide twiceDropped = abs(number % unit) * 2;
    const bool growsInSize = twiceDropped != 0 && [&] {
        switch (rounding) {
            case halfEven: return twiceDropped > unit || (twiceDropped == unit && kept % 2 != 0);
            case halfAwayFromZero: return twiceDropped >= unit;
            case floor: return number < 0;
            case ceiling: return number > 0;
            case towardZero: break;
        }
        return false;
    }();
    // The sign is taken from `number` because `kept` may be 0: ceiling turns 3 with one digit
    // dropped into 1.
    return growsInSize ? kept + number.sign() : kept;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Removes `word` from the front of `text` if it is there. An empty word never matches, so an empty
// separator means that no fraction is read.
bool take(std::string_view& text, std::string_view word) {
    if (word.empty() || !text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

/// Whether there was a minus sign.
bool takeSign(std::string_view& text) {
    // A plus sign ends the check, so in "+-5" the minus stays in the text and no digits are found.
    return !take(text, "+") && take(text, "-");
}

std::string_view takeDigits(std::string_view& text) {
    const auto digits = text.substr(0, std::ranges::find_if_not(text, isDigit) - text.begin());
    text.remove_prefix(digits.size());
    return digits;
}

std::int64_t takeExponent(std::string_view& text) {
    // Works on a copy and commits it only once digits are found. In "5em" the "e" stays unread:
    // `parsePrefix` gives 5, while `parse` refuses the text because something is left.
    std::string_view rest = text;
    if (!take(rest, "e") && !take(rest, "E")) return 0;
    const bool isNegative = takeSign(rest);
    const auto digits = takeDigits(rest);
    if (digits.empty()) return 0;
    text = rest;
    int exponent = std::numeric_limits<int>::max();  // stays when the digits overflow
    std::from_chars(digits.begin(), digits.end(), exponent);
    return isNegative ? -exponent : exponent;
}

}  // namespace

struct DecimalArithmetic {
    /// The one form of `magnitude` × 10^`exponent`.
    static Decimal make(bool isNegative, Coefficient magnitude, std::int64_t exponent) {
        // Zero drops its sign and exponent here, so "-0" and "0e5" both equal 0.
        if (magnitude == 0) return {};
        for (; magnitude % 10 == 0; magnitude /= 10) {
            ++exponent;
        }
        // The greatest numbers keep trailing zeros: 10^128 is 10 × 10^127.
        for (; exponent > maximumExponent && magnitude < coefficientLimit / 10; --exponent) {
            magnitude *= 10;
        }
        if (exponent > maximumExponent) return Decimal::notANumber();
        // Stripping zeros came first, so 10 × 10^-129 is stored exactly as 1 × 10^-128. What is
        // still too small goes to `fit`, which raises the exponent to at least the minimum before
        // it calls back, so the two do not loop.
        if (exponent < minimumExponent || magnitude >= coefficientLimit) {
            return fit(isNegative ? -Wide(magnitude) : Wide(magnitude), exponent);
        }
        Decimal decimal;
        decimal.coefficient_ = magnitude;
        decimal.exponent_ = static_cast<std::int16_t>(exponent);
        decimal.negative_ = isNegative;
        return decimal;
    }

    /// The nearest decimal to `number` × 10^`exponent`.
    static Decimal fit(Wide number, std::int64_t exponent) {
        // Takes the larger of the digits beyond 38 and the steps below the smallest exponent, so
        // that both limits are met by one rounding; rounding twice could shift a tie. For 5 ×
        // 10^-130 the excess is 2, and the result is 0.
        const auto excess = std::max<std::int64_t>(digitCount(abs(number)) - maximumDigits, minimumExponent - exponent);
        if (excess > 0) {
            const auto count = static_cast<int>(std::min<std::int64_t>(excess, std::numeric_limits<int>::max()));
            number = dropDigits(number, count, Decimal::Rounding::halfEven);
            exponent += excess;
        }
        return make(number < 0, abs(number).convert_to<Coefficient>(), exponent);
    }

    /// The number in units of 10^`exponent`, which is not above its own.
    static Wide scaled(const Decimal& decimal, int exponent) {
        // A target above the decimal's own exponent would make the power 1 and the result wrong.
        // In units of 10^-1, the number 2 is 20.
        const Wide magnitude = Wide(decimal.coefficient_) * powerOfTen<Wide>(decimal.exponent_ - exponent);
        return decimal.negative_ ? -magnitude : magnitude;
    }

    static Wide signedCoefficient(const Decimal& decimal) { return scaled(decimal, decimal.exponent_); }

    /// Takes the number that `text` starts with.
    static std::optional<Decimal> read(std::string_view& text, std::string_view separator) {
        const bool isNegative = takeSign(text);
        const auto whole = takeDigits(text);
        const auto fraction = take(text, separator) ? takeDigits(text) : std::string_view();
        if (whole.empty() && fraction.empty()) return std::nullopt;
        // The fraction's digits join the coefficient, and the exponent makes up for them: "12.50"
        // is 1250 × 10^-2, which `make` reduces to 125 × 10^-1.
        std::int64_t exponent = takeExponent(text) - static_cast<std::int64_t>(fraction.size());

        std::string digits = std::string(whole).append(fraction);
        // If all digits are zeros, this erases the whole string, and `valueOf` gives 0 for it.
        digits.erase(0, digits.find_first_not_of('0'));
        if (digits.size() <= maximumDigits) return make(isNegative, valueOf<Coefficient>(digits), exponent);

        // Rounding needs only the next digit, and whether anything follows it.
        constexpr std::size_t needed = maximumDigits + 1;
        const bool hasMore = digits.find_first_not_of('0', needed) != std::string::npos;
        exponent += static_cast<std::int64_t>(digits.size() - needed) - 1;
        // The added last digit is 1 if anything nonzero was cut off, so that a 5 in the 39th place
        // followed by more rounds up rather than counting as a tie. Reading only 39 digits also
        // keeps a text of any length within `Wide`.
        const Wide magnitude = valueOf<Wide>(digits.substr(0, needed)) * 10 + (hasMore ? 1 : 0);
        return fit(isNegative ? -magnitude : magnitude, exponent);
    }

    template <class Integer>
    static Integer valueOf(std::string_view digits) {
        Integer value = 0;
        for (const char digit : digits) {
            value = value * 10 + (digit - '0');
        }
        return value;
    }
};

Decimal::Decimal(std::int64_t coefficient, int exponent) {
    // Negating the unsigned bits also works for the smallest 64-bit integer, whose magnitude has
    // no signed counterpart.
    const auto bits = static_cast<std::uint64_t>(coefficient);
    *this = DecimalArithmetic::make(coefficient < 0, coefficient < 0 ? -bits : bits, exponent);
}

Decimal Decimal::notANumber() {
    Decimal decimal;
    decimal.nan_ = true;
    return decimal;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const auto decimal = DecimalArithmetic::read(text, ".");
    // Fails on leftover text and on overflow, so "12abc" and "1e999" both give nothing.
    return decimal && !decimal->isNaN() && text.empty() ? decimal : std::nullopt;
}

Decimal Decimal::parsePrefix(std::string_view text, std::string_view decimalSeparator) {
    return DecimalArithmetic::read(text, decimalSeparator).value_or(notANumber());
}

Decimal Decimal::fromDouble(double number) {
    // "inf" and "nan" contain no leading digits, so `parse` turns them away, as it does numbers
    // that are too large.
    const auto decimal = parse(fmt::to_string(number));
    if (!decimal) return notANumber();
    // Only digits this far down can fall below the smallest exponent, and then the number no longer reads back.
    constexpr double smallestExact = 1e-100;
    if (std::abs(number) < smallestExact && decimal->toDouble() != number) return notANumber();
    return *decimal;
}

Decimal Decimal::rounded(int places, Rounding rounding) const {
    // Further out, every number rounds as it does here.
    places = std::clamp(places, -(maximumExponent + maximumDigits + 1), -minimumExponent);
    if (nan_ || exponent_ >= -places) return *this;
    // To round 12.345 to two places, one digit of 12345 is dropped; the tie goes to the even 1234,
    // giving 12.34. Negative places round left of the point: 1250 to -2 places gives 1200.
    const Wide kept = dropDigits(DecimalArithmetic::signedCoefficient(*this), -places - exponent_, rounding);
    return DecimalArithmetic::fit(kept, -places);
}

Decimal Decimal::abs() const {
    return negative_ ? -*this : *this;
}

std::string Decimal::toString() const {
    if (nan_) return "NaN";
    // Most coefficients fit into 64 bits, whose digits are far cheaper to write.
    const auto low = static_cast<std::uint64_t>(coefficient_);
    std::string text = low == coefficient_ ? fmt::to_string(low) : fmt::format("{}", coefficient_);
    if (exponent_ >= 0) {
        text.append(exponent_, '0');
    } else {
        const auto places = static_cast<std::size_t>(-exponent_);
        // Pads so that a digit remains before the point: 5 × 10^-3 becomes "0005" and then
        // "0.005".
        if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    return negative_ ? '-' + text : text;
}

double Decimal::toDouble() const {
    // Going through text leaves the only rounding to `from_chars`, which also reads "NaN".
    const std::string text = toString();
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::optional<std::int64_t> Decimal::toInteger() const {
    const std::string text = toString();
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
    // A fraction stops the reading at its point, and "NaN" has no digits to read. Since trailing
    // zeros are never stored after the point, 12.0 is written as "12" and passes.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return integer;
}

// Hashing the raw fields agrees with equality only because equal values have identical fields.
std::size_t Decimal::hash() const {
    const auto folded = static_cast<std::size_t>(coefficient_ ^ coefficient_ >> 64);
    return (folded * 31 + static_cast<std::size_t>(exponent_)) * 4 + (negative_ ? 2 : 0) + (nan_ ? 1 : 0);
}

Decimal Decimal::operator-() const {
    Decimal negated = *this;
    // Zero and not-a-number both have a zero coefficient and never become negative, which would
    // break their single form.
    negated.negative_ = coefficient_ != 0 && !negative_;
    return negated;
}

Decimal operator+(const Decimal& left, const Decimal& right) {
    if (left.nan_ || right.nan_) return Decimal::notANumber();
    // The smaller exponent lets both operands be whole numbers: 1.5 + 2 is 15 + 20 in tenths, so
    // 3.5.
    const int exponent = std::min(left.exponent_, right.exponent_);
    return DecimalArithmetic::fit(
        DecimalArithmetic::scaled(left, exponent) + DecimalArithmetic::scaled(right, exponent), exponent);
}

Decimal operator-(const Decimal& left, const Decimal& right) {
    return left + -right;
}

Decimal operator*(const Decimal& left, const Decimal& right) {
    if (left.nan_ || right.nan_) return Decimal::notANumber();
    return DecimalArithmetic::fit(
        DecimalArithmetic::signedCoefficient(left) * DecimalArithmetic::signedCoefficient(right),
        left.exponent_ + right.exponent_);
}

Decimal operator/(const Decimal& left, const Decimal& right) {
    if (left.nan_ || right.nan_ || right.isZero()) return Decimal::notANumber();
    // Enough digits that the quotient has more than are kept; one more records whether anything remained.
    constexpr int extraDigits = 2 * maximumDigits + 1;
    // The dividend has at least 78 digits and the divisor at most 38, so the quotient has no fewer
    // than 39 unless it is zero.
    const Wide dividend = DecimalArithmetic::scaled(left, left.exponent_ - extraDigits);
    const Wide divisor = DecimalArithmetic::signedCoefficient(right);
    const Wide quotient = dividend / divisor;
    const int remained = dividend % divisor != 0 ? quotient.sign() : 0;
    // The appended digit tells `fit` whether a seeming tie is really above half. 1 / 8 leaves no
    // remainder and comes out as exactly 0.125.
    return DecimalArithmetic::fit(quotient * 10 + remained, left.exponent_ - right.exponent_ - extraDigits - 1);
}

std::partial_ordering operator<=>(const Decimal& left, const Decimal& right) {
    // Equality comes first so that not-a-number is equivalent to itself before the next line makes
    // it unordered against numbers.
    if (left == right) return std::partial_ordering::equivalent;
    if (left.nan_ || right.nan_) return std::partial_ordering::unordered;
    const int exponent = std::min(left.exponent_, right.exponent_);
    return DecimalArithmetic::scaled(left, exponent).compare(DecimalArithmetic::scaled(right, exponent)) <=> 0;
}

}  // namespace platform
