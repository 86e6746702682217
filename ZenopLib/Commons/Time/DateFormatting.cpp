#include <ZenopLib/Commons/Time/DateFormatting.h>

#include <cmath>

#include <Platform/Core/Text/NumberFormatter.h>
#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

double millisecondsSince1970(Date date) {
    return Milliseconds(date.time_since_epoch()).count();
}

DateFormatter utcFormatter(std::string pattern) {
    return {.pattern = std::move(pattern),
            .locale = Locale("de_CH_POSIX"),
            .timeZone = TimeZone::utc(),
            .calendar = std::string(gregorianCalendar)};
}

}  // namespace

const ISO8601DateFormatter& sharedZNLISO8601DateFormatter() {
    static constexpr ISO8601DateFormatter formatter;
    return formatter;
}

const DateFormatter& sharedZNLDateAndTimeFormatter() {
    static const DateFormatter formatter = utcFormatter("yyy-MM-dd'T'HH:mm:ss");
    return formatter;
}

const DateFormatter& sharedZNLDateFormatter() {
    static const DateFormatter formatter = utcFormatter("yyyy-MM-dd");
    return formatter;
}

const DateFormatter& sharedRFC2616DateFormatter() {
    static const DateFormatter formatter{.pattern = "EEE, dd MMM yyyy HH:mm:ss zzz", .locale = Locale::posix()};
    return formatter;
}

std::optional<Date> znl_dateFromString(std::string_view text) {
    return sharedZNLISO8601DateFormatter().parse(text);
}

std::string znl_stringFromDate(Date date) {
    return sharedZNLISO8601DateFormatter().format(date);
}

std::string znl_userReadableStringFromDate(Date date) {
    return DateFormatter{.dateStyle = DateStyle::short_, .timeStyle = DateStyle::medium}.format(date);
}

double znl_toTimestamp(Date date) {
    return std::round(millisecondsSince1970(date));
}

std::string znl_formatAsMillisecondsSinceEpoch(Date date) {
    const Decimal milliseconds = Decimal::fromDouble(std::floor(millisecondsSince1970(date)));
    return NumberFormatter{.maximumFractionDigits = 0}.format(milliseconds);
}

std::optional<Date> znl_dateFromMillisecondsSinceEpochString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const Decimal number = Decimal::parsePrefix(trimmed(*text));
    return dateSince1970((number.isNaN() ? 0 : number.toDouble()) * 0.001);
}

}  // namespace zenop
