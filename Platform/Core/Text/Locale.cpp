/*
 * Holds the user's locale and time zone, and answers questions about a locale through ICU. Both
 * current values start from the system's at first use and sit behind a lock, so that the host may
 * replace them while other threads read. Separators come from a cache of ICU symbol tables, keyed
 * by locale.
 */
#include <Platform/Core/Text/Locale.h>

#include <algorithm>

#include <unicode/dcfmtsym.h>

#include <Platform/Core/Text/Internal/Icu.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

Locked<Locale>& currentLocale() {
    // Made at the first call and never destroyed, so late users at exit still find it. A change of
    // ICU's default after that is not noticed here.
    static auto& locale = *new Locked(Locale(icu::Locale::getDefault().getName()));
    return locale;
}

TimeZone systemZone() {
    icu::UnicodeString identifier;
    std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())->getID(identifier);
    // The system's zone may have no name that ICU knows, and then UTC stands in.
    return TimeZone::named(fromIcu(identifier)).value_or(TimeZone::utc());
}

Locked<TimeZone>& currentZone() {
    static auto& zone = *new Locked(systemZone());
    return zone;
}

std::string numberSymbol(const Locale& locale, icu::DecimalFormatSymbols::ENumberFormatSymbol symbol) {
    static auto& cache = *new FormatterCache<Locale, icu::DecimalFormatSymbols>([](const Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        return std::make_unique<icu::DecimalFormatSymbols>(toIcu(locale), status);
    });
    // The text is copied out inside the callback, while the cache's lock is held, because the
    // table belongs to the cache.
    return cache.use(locale,
                     [&](const icu::DecimalFormatSymbols* symbols) { return fromIcu(symbols->getSymbol(symbol)); });
}

}  // namespace

Locale::Locale(std::string_view identifier) : identifier_(identifier) {
    // "de-CH" and "de_CH" thus become one identifier, which makes them equal and lets them share
    // entries in the formatter caches.
    std::ranges::replace(identifier_, '-', '_');
}

Locale Locale::current() {
    return currentLocale().get();
}

void Locale::setCurrent(const Locale& locale) {
    currentLocale().set(locale);
}

Locale Locale::posix() {
    return Locale("en_US_POSIX");
}

std::optional<std::string> Locale::regionCode() const {
    // ICU gives an empty string for a locale without a region, such as "de".
    std::string region = toIcu(*this).getCountry();
    if (region.empty()) return std::nullopt;
    return region;
}

std::string Locale::decimalSeparator() const {
    return numberSymbol(*this, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
}

std::string Locale::groupingSeparator() const {
    return numberSymbol(*this, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    TimeZone zone{std::string(identifier)};
    // ICU does not fail on a name it does not know but returns its "unknown" zone, so the result
    // is compared with that. The zone keeps the identifier as it was given.
    if (*toIcu(zone) == icu::TimeZone::getUnknown()) return std::nullopt;
    return zone;
}

TimeZone TimeZone::utc() {
    // Skips the check in `named`, which itself relies on this value as a fallback through
    // `systemZone`.
    return TimeZone("UTC");
}

TimeZone TimeZone::current() {
    return currentZone().get();
}

void TimeZone::setCurrent(const TimeZone& zone) {
    currentZone().set(zone);
}

}  // namespace platform
