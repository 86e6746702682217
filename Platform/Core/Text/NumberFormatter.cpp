/*
 * Writes and reads `Decimal` numbers with ICU formats built from the settings. Both directions go
 * through `withFormat`, which fills in the user's locale, finds or makes the format in a shared
 * cache and runs the callback under the cache's lock. Numbers cross to and from ICU as strings of
 * decimal digits. When ICU cannot help, formatting falls back on the plain digits, while parsing
 * gives nothing.
 */
#include <Platform/Core/Text/NumberFormatter.h>

#include <unicode/decimfmt.h>

#include <Platform/Core/Text/Internal/Icu.h>

namespace platform {
namespace {

// Ties and signs tell the modes apart: 2.5 to no decimals is 2 with half-even and 3 with half away
// from zero, and -2.5 is -3 with floor and -2 toward zero.
icu::DecimalFormat::ERoundingMode icuRounding(Decimal::Rounding rounding) {
    switch (rounding) {
        case Decimal::Rounding::halfEven: break;
        case Decimal::Rounding::halfAwayFromZero: return icu::DecimalFormat::kRoundHalfUp;
        case Decimal::Rounding::floor: return icu::DecimalFormat::kRoundFloor;
        case Decimal::Rounding::ceiling: return icu::DecimalFormat::kRoundCeiling;
        case Decimal::Rounding::towardZero: return icu::DecimalFormat::kRoundDown;
    }
    return icu::DecimalFormat::kRoundHalfEven;
}

std::unique_ptr<icu::NumberFormat> formatOfStyle(NumberStyle style, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const auto icuStyle = style == NumberStyle::currency  ? UNUM_CURRENCY
                          : style == NumberStyle::percent ? UNUM_PERCENT
                                                          : UNUM_DECIMAL;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, icuStyle, status));
    // ICU has no bare style, so the decimal one is stripped: 1234.5 is written as "1234" with
    // half-even rounding. These are defaults that `makeFormat` may override afterwards.
    if (format && style == NumberStyle::none) {
        format->setGroupingUsed(false);
        format->setMaximumFractionDigits(0);
    }
    return format;
}

std::unique_ptr<icu::NumberFormat> makeFormat(const NumberFormatter& settings) {
    // The locale must be present here; `withFormat` sees to that before it asks the cache.
    auto format = formatOfStyle(settings.style, toIcu(*settings.locale));
    if (!format) return nullptr;

    // ICU reads exactly three characters from the buffer. A code of another length is ignored, and
    // the locale's own currency stays.
    if (settings.currencyCode && settings.currencyCode->size() == 3) {
        UErrorCode status = U_ZERO_ERROR;
        format->setCurrency(toIcu(*settings.currencyCode).getTerminatedBuffer(), status);
    }
    if (settings.minimumIntegerDigits) format->setMinimumIntegerDigits(*settings.minimumIntegerDigits);
    if (settings.minimumFractionDigits) format->setMinimumFractionDigits(*settings.minimumFractionDigits);
    // Set after the minimum, because ICU lets the later of two conflicting limits win: a minimum
    // of 4 with a maximum of 2 gives 2 digits. A minimum of 2 alone lifts the maximum of 0 that
    // the bare style has set.
    if (settings.maximumFractionDigits) format->setMaximumFractionDigits(*settings.maximumFractionDigits);
    if (settings.usesGroupingSeparator) format->setGroupingUsed(*settings.usesGroupingSeparator);
    format->setRoundingMode(icuRounding(settings.rounding));

    if (auto* decimalFormat = dynamic_cast<icu::DecimalFormat*>(format.get()); decimalFormat && settings.minusSign) {
        // ICU hands out its symbols as const, so a copy is changed and set back.
        icu::DecimalFormatSymbols symbols = *decimalFormat->getDecimalFormatSymbols();
        symbols.setSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol, toIcu(*settings.minusSign));
        decimalFormat->setDecimalFormatSymbols(symbols);
    }
    return format;
}

auto withFormat(const NumberFormatter& settings, const auto& body) {
    static auto& cache = *new FormatterCache<NumberFormatter, icu::NumberFormat>(makeFormat);
    if (settings.locale) return cache.use(settings, body);

    NumberFormatter localized = settings;
    // The actual locale becomes part of the cache key. After the user's locale changes, the next
    // call therefore finds or makes another format instead of using the old one.
    localized.locale = Locale::current();
    return cache.use(localized, body);
}

}  // namespace

std::string NumberFormatter::format(const Decimal& number) const {
    const std::string digits = number.toString();
    return withFormat(*this, [&](const icu::NumberFormat* format) {
        if (!format || number.isNaN()) return digits;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text;
        // This overload takes the number as text, which is what keeps digits that a double would
        // lose.
        format->format(icu::StringPiece(digits), text, nullptr, status);
        return U_SUCCESS(status) ? fromIcu(text) : digits;
    });
}

std::optional<Decimal> NumberFormatter::parse(std::string_view text) const {
    return withFormat(*this, [&](const icu::NumberFormat* format) -> std::optional<Decimal> {
        if (!format || text.empty()) return std::nullopt;
        const icu::UnicodeString input = toIcu(text);
        icu::Formattable number;
        icu::ParsePosition position;
        format->parse(input, number, position);
        // A failed parse leaves the position at 0, and "12abc" stops at 2 of 5; since the input is
        // not empty, both are refused here.
        if (position.getIndex() != input.length()) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        // The digits belong to `number`, so they must be parsed before it goes.
        const icu::StringPiece digits = number.getDecimalNumber(status);
        return Decimal::parse({digits.data(), static_cast<std::size_t>(digits.size())});
    });
}

}  // namespace platform
