/*
 * Holds the library's shared date formats and converts dates to and from milliseconds since 1970.
 * The shared formatters are function-local statics, handed out as const references, so all callers
 * use the same ones. Reading milliseconds does not refuse bad text: `leadingDouble` takes the
 * number at its front, or else 0.
 */
#include <ZenopLib/Commons/Time/DateFormatting.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include <Platform/Core/Text/NumberFormatter.h>
#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

/// The double that a text begins with, read as far as it goes: digits with an optional sign, point and exponent, and
/// no words, hexadecimal or digits of other scripts. Beyond the largest double it is infinite, below the smallest
/// zero; 0 where no number begins.
double leadingDouble(std::string_view text) {
    std::size_t end = 0;
    const auto skipDigits = [&] {
        const std::size_t start = end;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return end > start;
    };
    const bool isNegative = end < text.size() && text[end] == '-';
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const std::size_t mantissa = end;
    bool hasDigits = skipDigits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        // `skipDigits` stands first because it must run even when digits came before the point; in
        // the other order the fraction of "12.5" would stay unread.
        hasDigits = skipDigits() || hasDigits;
    }
    if (!hasDigits) return 0;
    const std::size_t mantissaEnd = end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
        end = exponent;
        // An "e" without digits after it is no exponent, so "12e+" falls back to "12".
        if (!skipDigits()) end = mantissaEnd;
    }

    // `std::from_chars` takes no leading plus, so it gets the text after the sign, and a minus is
    // applied at the end.
    const std::string_view number = text.substr(mantissa, end - mantissa);
    double value = 0;
    const auto [rest, failure] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (failure == std::errc::result_out_of_range) {
        // Too large or too small: where the first significant digit stands tells which.
        const std::size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
        const std::string_view digits = number.substr(0, exponentAt);
        const std::size_t point = std::min(digits.find('.'), digits.size());
        // A mantissa of zeros is never out of range, so a significant digit is always found here.
        const std::size_t first = digits.find_first_of("123456789");
        long long exponent = 0;
        if (exponentAt < number.size()) {
            std::string_view written = number.substr(exponentAt + 1);
            if (written.starts_with('+')) written.remove_prefix(1);
            const auto [stop, range] = std::from_chars(written.data(), written.data() + written.size(), exponent);
            if (range == std::errc::result_out_of_range) exponent = written.starts_with('-') ? -(1LL << 40) : 1LL << 40;
        }
        const long long position = static_cast<long long>(point) - static_cast<long long>(first);
        // "1e400" has its point at 1 and first digit at 0, so 1 + 400 is positive and the value
        // infinite. "0.001e-400" gives 1 - 4 - 400, which is negative, and so zero.
        value = position + exponent > 0 ? HUGE_VAL : 0.0;
    }
    return isNegative ? -value : value;
}

double millisecondsSince1970(Date date) {
    return Milliseconds(date.time_since_epoch()).count();
}

DateFormatter utcFormatter(std::string pattern) {
    // Locale, zone and calendar are all fixed, so the user's settings do not change the text.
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
    // Rounds down where `znl_toTimestamp` rounds to the nearest: 1234.7 becomes 1234 here and 1235
    // there, and -0.5 becomes -1.
    const Decimal milliseconds = Decimal::fromDouble(std::floor(millisecondsSince1970(date)));
    return NumberFormatter{.maximumFractionDigits = 0}.format(milliseconds);
}

std::optional<Date> znl_dateFromMillisecondsSinceEpochString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    // Trimmed first, since `leadingDouble` skips no spaces and would read " 1500" as 0. "1500" is
    // 1.5 seconds after the start of 1970, and "abc" is that start itself.
    return dateSince1970(leadingDouble(trimmed(*text)) * 0.001);
}

}  // namespace zenop
