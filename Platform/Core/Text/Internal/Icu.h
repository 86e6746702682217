#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <Platform/Core/Text/Locale.h>

namespace platform {

inline icu::UnicodeString toIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(text);
}

inline std::string fromIcu(const icu::UnicodeString& text) {
    std::string utf8;
    return text.toUTF8String(utf8);
}

inline icu::Locale toIcu(const Locale& locale) {
    return icu::Locale(locale.identifier().c_str());
}

inline std::unique_ptr<icu::TimeZone> toIcu(const TimeZone& zone) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toIcu(zone.identifier())));
}

inline UDate toIcu(Date date) {
    // Rounded to microseconds first, since a double cannot hold most dates exactly.
    return std::floor(std::round(secondsSince1970(date) * 1e6) / 1e3);
}

inline Date fromIcu(UDate milliseconds) {
    return dateSince1970(milliseconds / 1000);
}

inline std::unique_ptr<icu::Calendar> makeGregorianCalendar(const TimeZone& zone,
                                                            const Locale& locale = Locale::posix()) {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<icu::GregorianCalendar>(toIcu(zone).release(), toIcu(locale), status);
}

/// Lets ICU work on UTF-8 in place, with indexes in bytes. `text` must outlive it.
inline icu::LocalUTextPointer openText(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    return icu::LocalUTextPointer(
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
}

/// ICU formatters by their settings. They are costly to make and not safe to share, so each is used under the lock.
template <class Settings, class Formatter>
class FormatterCache {
public:
    using Factory = std::unique_ptr<Formatter> (*)(const Settings&);

    explicit FormatterCache(Factory make) : make_(make) {}

    /// `body` gets a null pointer when ICU refuses the settings.
    auto use(const Settings& settings, const auto& body) {
        const std::lock_guard lock(mutex_);
        if (latest_ == formatters_.end() || latest_->first != settings) latest_ = formatters_.find(settings);
        if (latest_ == formatters_.end()) {
            // Settings may come from outside, in any number.
            if (formatters_.size() == capacity) formatters_.clear();
            latest_ = formatters_.emplace(settings, make_(settings)).first;
        }
        return body(latest_->second.get());
    }

private:
    static constexpr std::size_t capacity = 128;

    Factory make_;
    std::mutex mutex_;
    std::map<Settings, std::unique_ptr<Formatter>> formatters_;
    typename decltype(formatters_)::iterator latest_ = formatters_.end();
};

}  // namespace platform
