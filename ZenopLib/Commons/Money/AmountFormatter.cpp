/*
 * Writes money with two fraction digits through one number format that both formatters share.
 * `AmountFormatter` puts the currency code and a sign of its own before the digits of the absolute
 * value. `ZNLMoneyFormatter` makes a number format for each call and, except in `signedAmount`,
 * leaves the sign to the locale.
 */
#include <ZenopLib/Commons/Money/AmountFormatter.h>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {
namespace {

constexpr std::string_view noBreakSpace = "\u00A0";
constexpr std::string_view minusSign = "\u2212";
constexpr std::string_view plusSign = "+";

NumberFormatter twoFractionDigits(std::optional<Locale> locale) {
    return {
        .style = NumberStyle::decimal,
        .locale = std::move(locale),
        .minimumIntegerDigits = 1,
        .minimumFractionDigits = 2,
        .maximumFractionDigits = 2,
        .rounding = Decimal::Rounding::halfEven,
    };
}

std::string_view signText(AmountFormatter::Sign sign, const Amount& amount) {
    switch (sign) {
        // Looks at the exact value, not the rounded one: -0.001 still gets its minus although its
        // digits are all zero.
        case AmountFormatter::Sign::automatic: return amount.isNegative() ? minusSign : "";
        case AmountFormatter::Sign::plus: return plusSign;
        case AmountFormatter::Sign::minus: return minusSign;
        case AmountFormatter::Sign::never: break;
    }
    return "";
}

}  // namespace

AmountFormatter::AmountFormatter() : numbers_(twoFractionDigits(std::nullopt)) {}

AmountFormatter::AmountFormatter(Locale locale) : numbers_(twoFractionDigits(std::move(locale))) {}

Locale AmountFormatter::locale() const {
    // With no locale fixed, the current one is looked up on each call, so the answer can change
    // between calls.
    return numbers_.locale ? *numbers_.locale : Locale::current();
}

std::string AmountFormatter::format(const Amount& amount, Sign sign, FormatOptions options) const {
    std::string text;
    if (contains(options, FormatOptions::currency)) text.append(amount.currency().code()).append(noBreakSpace);
    text += signText(sign, amount);
    // The absolute value keeps the number format from writing a second minus. With `never`, -12.5
    // and 12.5 therefore read the same.
    text += numbers_.format(amount.value().abs());
    // An ordinary space, for instance from a locale that groups digits with one, would let a line
    // break inside the amount.
    if (text.contains(' ')) return replaceAll(text, " ", noBreakSpace);
    return text;
}

std::string AmountFormatter::formatWithoutCurrency(const Amount& amount) const {
    return format(amount, Sign::automatic, FormatOptions::withoutCurrency);
}

const WireNames& wireNames(AmountFormatter::Sign) {
    using enum AmountFormatter::Sign;
    static const WireNames names("Sign",
                                 {{automatic, "automatic"}, {plus, "plus"}, {minus, "minus"}, {never, "never"}});
    return names;
}

NumberFormatter ZNLMoneyFormatter::baseFormatter() {
    return twoFractionDigits(std::nullopt);
}

std::string ZNLMoneyFormatter::formattedAmount(const Decimal& number) {
    std::string text = baseFormatter().format(number);
    // The struct's other methods that return text end here, so they raise in the same way.
    if (text.empty()) {
        raiseInternalInconsistency(fmt::format("Failed to convert number {} into string", number.toString()));
    }
    return text;
}

std::string ZNLMoneyFormatter::formattedAmountRoundedToSecondDecimal(const Decimal& number) {
    // The base formatter already rounds half to even to two places. Rounding the number first would turn -0.001
    // into zero and lose the sign that `formattedAmount` writes.
    return formattedAmount(number);
}

std::string ZNLMoneyFormatter::formatCHFAmount(const Decimal& number) {
    return formattedAmount(number);
}

std::string ZNLMoneyFormatter::formatMoneyAmount(const Decimal& number, std::string_view currency) {
    return fmt::format("{}{}{}", currency, noBreakSpace, formattedAmount(number));
}

std::string ZNLMoneyFormatter::signedAmount(const Decimal& number) {
    // Zero gets no sign, but 0.001 gets a plus before digits that round to zero.
    const std::string_view sign = number > 0 ? plusSign : number < 0 ? minusSign : "";
    return fmt::format("{}{}", sign, formattedAmount(number.abs()));
}

}  // namespace zenop
