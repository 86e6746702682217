#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// An exact base-10 number of up to 38 significant digits with an exponent from -128 to 127, or not-a-number.
///
/// Equality is by value: 1.5 equals 1.50. A result with more digits is rounded half to even; an overflow or a division
/// by zero gives not-a-number, which equals itself and is unordered against every number.
class Decimal {
public:
    enum class Rounding { halfEven, halfAwayFromZero, floor, ceiling, towardZero };

    Decimal() = default;

    template <std::signed_integral Integer>
    Decimal(Integer integer) : Decimal(integer, 0) {}

    /// `coefficient` × 10^`exponent`: `Decimal(1250, -2)` is 12.5.
    Decimal(std::int64_t coefficient, int exponent);

    static Decimal notANumber();

    /// Reads a whole text such as "-12.50", ".5", "7." or "1e3".
    static std::optional<Decimal> parse(std::string_view text);

    /// Reads the longest number that `text` starts with; not-a-number when it starts with none.
    static Decimal parsePrefix(std::string_view text, std::string_view decimalSeparator = ".");

    /// The shortest decimal that reads back as `number`; not-a-number when it is not finite or out of range.
    static Decimal fromDouble(double number);

    bool isNaN() const { return nan_; }
    bool isZero() const { return !nan_ && coefficient_ == 0; }
    bool isNegative() const { return negative_; }

    /// How many digits follow the point in `toString()`.
    int fractionDigits() const { return exponent_ < 0 ? -exponent_ : 0; }

    Decimal rounded(int places, Rounding rounding = Rounding::halfEven) const;
    Decimal abs() const;

    /// The shortest digits with a full stop and no exponent or grouping: "-12.5", "1000", "NaN".
    std::string toString() const;
    double toDouble() const;

    /// Nothing unless the number is whole and fits.
    std::optional<std::int64_t> toInteger() const;

    std::size_t hash() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& left, const Decimal& right);
    friend Decimal operator-(const Decimal& left, const Decimal& right);
    friend Decimal operator*(const Decimal& left, const Decimal& right);
    friend Decimal operator/(const Decimal& left, const Decimal& right);
    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend std::partial_ordering operator<=>(const Decimal& left, const Decimal& right);

private:
    friend struct DecimalArithmetic;

    // Each value has one form: no trailing zero in the coefficient unless the exponent would pass 127, and zero and
    // not-a-number are otherwise all 0.
    __extension__ unsigned __int128 coefficient_ = 0;
    std::int16_t exponent_ = 0;
    bool negative_ = false;
    bool nan_ = false;
};

}  // namespace platform

template <>
struct std::hash<platform::Decimal> {
    std::size_t operator()(const platform::Decimal& decimal) const { return decimal.hash(); }
};
