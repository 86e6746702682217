/*
 * Pins how money is decoded, rounded, parsed and written. ZNLCurrencyAmount crosses the wire with
 * any currency code, and znlAmount() turns it into an Amount, which exists for CHF alone. Doubles
 * become decimals through ZNLDecimalNumberFormatter, and AmountFormatter and ZNLMoneyFormatter
 * turn decimals into text. Many expected texts depend on the current locale, so
 * Locale::setCurrent() must come before the call it is meant for; tests that set none expect the
 * en_US style.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Commons/Money/AmountFormatter.h>
#include <ZenopLib/Commons/Money/ZNLDecimalNumberFormatter.h>

namespace zenop {
namespace {

using namespace tests;
using Numbers = ZNLDecimalNumberFormatter;
using enum AmountFormatter::Sign;
using enum AmountFormatter::FormatOptions;

Amount chf(std::string_view value) {
    return {decimal(value), Currency::chf()};
}

TEST(Money, OnlyFrancsAreACurrencyButAnyCodeCrossesTheWire) {
    const auto euros = valueOf(decode<ZNLCurrencyAmount>(R"({"amount": 2, "currency": "EUR"})"));
    EXPECT_EQ(encode(euros), R"({"amount":2,"currency":"EUR"})");

    // Decoding lets EUR through; the refusal comes when the wire value is turned into an Amount.
    const Exception exception = thrownBy([&] { euros.znlAmount(); });
    EXPECT_EQ(exception.name(), "ZNLInternalInconsistencyException");
    EXPECT_EQ(exception.reason(), "Currency supports only CHF at the moment");
    EXPECT_THROW(Currency("chf"), Exception);
}

TEST(Money, AmountsCompareByValue) {
    EXPECT_EQ(chf("1.50"), chf("1.5"));
    EXPECT_NE(chf("1.5"), chf("15"));
    // Equal amounts must hash alike, so the hash can't depend on a trailing zero. Otherwise an
    // unordered container could hold 1.50 and 1.5 as two keys.
    EXPECT_EQ(std::hash<Amount>()(chf("1.50")), std::hash<Amount>()(chf("1.5")));
    EXPECT_EQ(chf("-12.50").description(), "-12.5 CHF");

    const auto signs = [](const Amount& it) { return std::tuple(it.isNegative(), it.isZero(), it.isPositive()); };
    EXPECT_EQ(signs(chf("-0.01")), std::tuple(true, false, false));
    EXPECT_EQ(signs(Amount::zero(Currency::chf())), std::tuple(false, true, false));
    EXPECT_EQ(signs(chf("0.01")), std::tuple(false, false, true));
}

TEST(Money, IsRoundedOnTheWayInButNotOut) {
    const auto money = valueOf(fromData<ZNLCurrencyAmount>(asBytes(R"({"amount": 12.345, "currency": "CHF"})")));
    EXPECT_EQ(money.znlAmount(), chf("12.34"));
    EXPECT_THAT(debugDescription(money),
                testing::MatchesRegex("<<<ZNLCurrencyAmount: 0x[0-9a-f]+>\n  amount: 12.34 \n  currency: CHF>>"));
    EXPECT_EQ(encode(chf("12.345").znlCurrencyAmount()), R"({"amount":12.345,"currency":"CHF"})");

    // 1e17 is too large because two places mean a factor of 100, and 1e19 lies beyond the int64
    // limit of about 9.22e18. A quoted number and null are errors too and do not count as 0.
    for (const std::string amount : {R"("12.5")", "null", "1e17", "-1e17", "1e308"}) {
        const auto result = decode<ZNLCurrencyAmount>(R"({"currency": "CHF", "amount": )" + amount + "}");
        EXPECT_EQ(errorOf(result).domain(), decodingErrorDomain) << amount;
    }
}

TEST(DecimalNumbers, RoundHalfToEvenOnTheDoubleProduct) {
    // The number is scaled as a double and that product is rounded, with halves going to the even
    // neighbour. 12.345 * 100 comes out as exactly 1234.5 and goes to 1234; 2.675 * 100 gives
    // 267.5 and goes to 268; 1.005 * 100 ends just below 100.5 and goes to 100.
    const std::pair<double, const char*> cases[] = {
        {12.345, "12.34"}, {0.135, "0.14"},   {2.675, "2.68"},    {1.005, "1"},
        {19.999, "20"},    {-0.125, "-0.12"}, {0.1 + 0.2, "0.3"}, {-0.001, "0"},
    };
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(Numbers::decimalNumber(number), decimal(expected)) << number;
    }
    EXPECT_EQ(Numbers::decimalNumber(1.23456, 4), decimal("1.2346"));
    // Negative places round to the left of the point: 1260 / 100 is 12.6, which goes to 13 and
    // back to 1300.
    EXPECT_EQ(Numbers::decimalNumber(1260, -2), decimal("1300"));

    // The rounded product has to fit an int64, whose range is not symmetric: -2^63 fits and 2^63
    // does not, so the upper bound is exclusive.
    EXPECT_EQ(Numbers::decimalNumber(-0x1p63, 0), decimal("-9223372036854775808"));
    for (const double number : {0x1p63, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Numbers::decimalNumber(number, 0), std::nullopt) << number;
    }
    // The smallest int can't be negated within its type, so an exponent taken as -places would
    // overflow.
    for (const int places : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_EQ(Numbers::decimalNumber(1, places), std::nullopt) << places;
    }
}

TEST(DecimalNumbers, ReadTypedTextsWithoutTheirDecoration) {
    // German uses the comma as its decimal sign, so reading "1,5" as 15 shows that the en_US
    // reader ignores the current locale.
    Locale::setCurrent(Locale("de_DE"));
    // Letters, spaces and grouping signs are dropped before the number is read. The e goes too, so
    // 1e3 is 13 and not a thousand.
    const std::pair<const char*, const char*> cases[] = {
        {"CHF 1,234.50", "1234.5"}, {"1’234.50", "1234.5"}, {"1,5", "15"}, {"-5", "-5"}, {"+5", "5"}, {"1e3", "13"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Numbers::decimalNumberUsingEnUsLocale(text), decimal(expected)) << text;
    }
    EXPECT_EQ(Numbers::decimalNumberUsingEnUsLocale(""), std::nullopt);
    EXPECT_EQ(Numbers::decimalNumberUsingEnUsLocale("abc"), std::nullopt);
    EXPECT_EQ(Numbers::decimalNumberUsingCurrentLocale("1.234,50"), decimal("1234.5"));

    Locale::setCurrent(Locale("ar_EG"));
    // U+066C separates groups and U+066B is the decimal sign in this locale; the digits themselves
    // are ASCII.
    EXPECT_EQ(Numbers::decimalNumberUsingCurrentLocale("1\u066C234\u066B5"), decimal("1234.5"));
}

TEST(AmountFormatter, WritesCurrencyThenSignThenDigits) {
    const AmountFormatter formatter(Locale("en_US"));
    EXPECT_EQ(formatter.format(chf("1234.5"), automatic, currency), "CHF\u00A01,234.50");
    // With both options set, currency wins over withoutCurrency. The minus is U+2212, not the
    // ASCII hyphen.
    EXPECT_EQ(formatter.format(chf("-1234.5"), automatic, currency | withoutCurrency), "CHF\u00A0−1,234.50");
    EXPECT_EQ(formatter.format(chf("-1234.5"), never, AmountFormatter::FormatOptions{2}), "1,234.50");
    // An explicit sign replaces the amount's own: minus marks a positive value, and plus turns -1
    // into +1.00.
    EXPECT_EQ(formatter.format(chf("1234.5"), minus, withoutCurrency), "−1,234.50");
    EXPECT_EQ(formatter.format(chf("-1"), plus, withoutCurrency), "+1.00");

    // Halves go to the even digit here too, but on the decimal value. -0.001 keeps its minus
    // although the digits show zero, since the sign follows the unrounded amount. The longest
    // value has 22 digits, more than a double can hold, so it must stay a decimal throughout.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0.00"},     {"1234.567", "1,234.57"}, {"0.125", "0.12"},
        {"0.135", "0.14"}, {"-0.001", "−0.00"},      {"12345678901234567890.12", "12,345,678,901,234,567,890.12"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(formatter.formatWithoutCurrency(chf(value)), expected);
    }
}

TEST(AmountFormatter, FollowsTheUsersLocaleUnlessGivenOne) {
    // Both formatters exist before the locale changes. The one without a locale must look it up
    // when used; keeping the one from its construction would fail below.
    const AmountFormatter following;
    const AmountFormatter french(Locale("fr_FR"));
    Locale::setCurrent(Locale("de_CH"));

    EXPECT_EQ(following.locale().identifier(), "de_CH");
    EXPECT_EQ(following.formatWithoutCurrency(chf("1234.5")), "1’234.50");
    EXPECT_EQ(french.formatWithoutCurrency(chf("1234.5")), "1\u202F234,50");
}

TEST(MoneyFormatter, WritesNumbersInTheUsersLocale) {
    // formattedAmount writes an ASCII hyphen, unlike signedAmount with its U+2212.
    EXPECT_EQ(ZNLMoneyFormatter::formattedAmount(-5), "-5.00");
    EXPECT_EQ(ZNLMoneyFormatter::formatCHFAmount(decimal("1234.5")), "1,234.50");
    EXPECT_EQ(ZNLMoneyFormatter::formatMoneyAmount(decimal("1234.5"), "EUR"), "EUR\u00A01,234.50");

    EXPECT_EQ(ZNLMoneyFormatter::signedAmount(decimal("-1234.5")), "−1,234.50");
    EXPECT_EQ(ZNLMoneyFormatter::signedAmount(0), "0.00");
    // The sign is chosen before rounding, so 0.001 shows as +0.00 while a true zero has none.
    EXPECT_EQ(ZNLMoneyFormatter::signedAmount(decimal("0.001")), "+0.00");

    Locale::setCurrent(Locale("de_DE"));
    EXPECT_EQ(ZNLMoneyFormatter::formattedAmount(decimal("1234.5")), "1.234,50");
}

TEST(MoneyFormatter, RoundsToTheSecondDecimalAsTheBaseFormatterDoes) {
    // A small negative keeps the sign that the locale's formatter gives it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2.665", "2.66"},   {"2.675", "2.68"},   {"0.125", "0.12"},     {"-0.001", "-0.00"},
        {"-0.005", "-0.00"}, {"-0.015", "-0.02"}, {"1234.5", "1,234.50"}};
    // Both functions must agree on each case. 2.665 and 2.675 are exact halves as decimals and go
    // to the even 2.66 and 2.68.
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(ZNLMoneyFormatter::formattedAmountRoundedToSecondDecimal(decimal(number)), text) << number;
        EXPECT_EQ(ZNLMoneyFormatter::formattedAmount(decimal(number)), text) << number;
    }
}

}  // namespace
}  // namespace zenop
