#include <Platform/Core/Text/DateFormatter.h>

#include <unicode/smpdtfmt.h>

#include <Platform/Core/Text/Internal/Icu.h>

namespace platform {
namespace {

icu::DateFormat::EStyle icuStyle(DateStyle style) {
    switch (style) {
        case DateStyle::none: break;
        case DateStyle::short_: return icu::DateFormat::kShort;
        case DateStyle::medium: return icu::DateFormat::kMedium;
        case DateStyle::long_: return icu::DateFormat::kLong;
        case DateStyle::full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

std::unique_ptr<icu::DateFormat> makeFormat(const DateFormatter& settings) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = toIcu(*settings.locale);
    if (settings.calendar) locale.setKeywordValue("calendar", settings.calendar->c_str(), status);

    std::unique_ptr<icu::DateFormat> format;
    if (!settings.pattern.empty()) {
        format = std::make_unique<icu::SimpleDateFormat>(toIcu(settings.pattern), locale, status);
    } else if (settings.dateStyle != DateStyle::none || settings.timeStyle != DateStyle::none) {
        format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(settings.dateStyle), icuStyle(settings.timeStyle),
                                                             locale));
    }
    if (!format || U_FAILURE(status)) return nullptr;
    format->adoptTimeZone(toIcu(*settings.timeZone).release());
    format->setLenient(false);
    return format;
}

/// A strict reading refuses a wall time that the zone skips, and with it a day whose midnight a change to summer time
/// skips. Such a text is read as the first moment after the gap, as long as that moment is written back as the very
/// same text: a day keeps its name, while a time of day inside the gap, or a 31 November, stays refused.
std::optional<Date> parseInSkippedTime(const icu::DateFormat& strict, const icu::UnicodeString& input) {
    const std::unique_ptr<icu::DateFormat> lenient(strict.clone());
    if (!lenient) return std::nullopt;
    lenient->setLenient(true);
    icu::ParsePosition position;
    const UDate date = lenient->parse(input, position);
    if (position.getIndex() != input.length()) return std::nullopt;
    icu::UnicodeString written;
    if (strict.format(date, written) != input) return std::nullopt;
    return fromIcu(date);
}

auto withFormat(DateFormatter settings, const auto& body) {
    static auto& cache = *new FormatterCache<DateFormatter, icu::DateFormat>(makeFormat);
    if (!settings.locale) settings.locale = Locale::current();
    if (!settings.timeZone) settings.timeZone = TimeZone::current();
    return cache.use(settings, body);
}

}  // namespace

std::string DateFormatter::format(Date date) const {
    return withFormat(*this, [&](const icu::DateFormat* format) {
        icu::UnicodeString text;
        return format ? fromIcu(format->format(toIcu(date), text)) : "";
    });
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    return withFormat(*this, [&](const icu::DateFormat* format) -> std::optional<Date> {
        if (!format || text.empty()) return std::nullopt;
        const icu::UnicodeString input = toIcu(text);
        icu::ParsePosition position;
        const UDate date = format->parse(input, position);
        if (position.getIndex() == input.length()) return fromIcu(date);
        return parseInSkippedTime(*format, input);
    });
}

}  // namespace platform
