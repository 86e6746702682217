/*
 * Turns instants into ISO 8601 and HTTP date texts and back. The common UTC forms have a fixed
 * length and are read by position; other texts go through a scanner that records a mismatch and
 * carries on, so that the outcome is checked once, in `instant`. A refusal of the positional ISO
 * parser is final, whereas the HTTP one falls back to the scanner. Both formatters share one step
 * that limits the date to years of four digits and drops the fraction of a second.
 */
#include <Platform/Core/Time/Date.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include <fmt/core.h>

// Both forms are fixed by their standards and sit in every answer of the backend, so they bypass the locale machinery.

namespace platform {
namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 7> dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// Reads a text from the left. After one mismatch `isComplete` stays false.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    // Takes nothing on a mismatch, so a caller can go on to try another word.
    bool accept(std::string_view word) {
        if (!rest_.starts_with(word)) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    void expect(std::string_view word) { failed_ |= !accept(word); }

    // Reads exactly `digits` digits: a shorter run leaves `digits` above zero and fails. The value
    // is returned either way and means nothing after a failure.
    int number(std::size_t digits, int maximum = 9999) {
        int value = 0;
        for (; digits > 0 && isAtDigit(); --digits, rest_.remove_prefix(1)) {
            value = value * 10 + (rest_.front() - '0');
        }
        failed_ |= digits > 0 || value > maximum;
        return value;
    }

    int indexAmong(const auto& words) {
        // The search itself consumes the word, through `accept`. Without a match the index is the
        // number of words, and the failure is noted.
        const auto word = std::ranges::find_if(words, [this](std::string_view word) { return accept(word); });
        failed_ |= word == words.end();
        return static_cast<int>(word - words.begin());
    }

    seconds timeOfDay() {
        seconds time = hours(number(2, 23));
        expect(":");
        time += minutes(number(2, 59));
        expect(":");
        // Second 60 admits a leap second; the sum carries it over, so 23:59:60 is the next day's
        // 00:00:00.
        return time + seconds(number(2, 60));
    }

    /// "+01:00", "-0530" or "+01"; with `isColonRequired` only the first form.
    seconds offset(bool isColonRequired = false) {
        const bool isWest = accept("-");
        if (!isWest) expect("+");
        seconds offset = hours(number(2, 23));
        if (isColonRequired) expect(":");
        // Minutes are read when a colon or another digit follows; "+01" ends here. The sign
        // applies to the whole sum: "-0530" gives -(5 h + 30 min), or -19800 seconds.
        if (isColonRequired || accept(":") || isAtDigit()) offset += minutes(number(2, 59));
        return isWest ? -offset : offset;
    }

    bool isAtEnd() const { return rest_.empty(); }
    bool isComplete() const { return !failed_ && isAtEnd(); }

private:
    bool isAtDigit() const { return !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; }

    std::string_view rest_;
    bool failed_ = false;
};

std::optional<Date> instant(const Scanner& scanner, year_month_day day, seconds timeInUtc) {
    // `ok` catches what the digits alone allow, such as 30 February or month 13. The time may be
    // negative or exceed a day: 00:30 at +01:00 is -1800 seconds and lands on the evening before.
    if (!scanner.isComplete() || !day.ok()) return std::nullopt;
    return sys_days(day) + timeInUtc;
}

struct UtcTime {
    explicit UtcTime(Date date) {
        constexpr Date earliest = sys_days(year(0) / 1 / 1);
        constexpr Date latest = sys_days(year(10000) / 1 / 1) - 1s;
        // The limits come before `floor`, since NaN or an instant far out has no value as an
        // integer count; NaN becomes 1970 because `clamp` would pass it on. `floor` rounds down
        // before 1970 too: -0.5 becomes -1, or 23:59:59.
        const auto whole =
            floor<seconds>(std::isnan(secondsSince1970(date)) ? Date() : std::clamp(date, earliest, latest));
        day = floor<days>(whole);
        const hh_mm_ss clock(whole - day);
        time =
            fmt::format("{:02}:{:02}:{:02}", clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    }

    sys_days day;
    std::string time;
};

/// "2025-06-01T10:05:00Z", the form of nearly every date of an answer, without the scanner's steps.
std::optional<Date> parseIso8601InUtc(std::string_view text) {
    // The text must have at least 20 characters; the caller has checked the length.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    // Each character less '0': above 9 for anything that is no digit.
    unsigned digits[20];
    unsigned largest = 0;
    for (const std::size_t index : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        // The difference is unsigned, so '/' wraps round to a huge number and ':' gives 10; one
        // look at the largest then rules out every non-digit.
        digits[index] = static_cast<unsigned char>(text[index]) - unsigned{'0'};
        largest = std::max(largest, digits[index]);
    }
    if (largest > 9) return std::nullopt;
    const auto two = [&](std::size_t first) { return static_cast<int>(digits[first] * 10 + digits[first + 1]); };
    const int h = two(11);
    const int minute = two(14);
    const int second = two(17);
    if (h > 23 || minute > 59 || second > 60) return std::nullopt;
    const year_month_day day = year(two(0) * 100 + two(2)) / two(5) / two(8);
    if (!day.ok()) return std::nullopt;
    return sys_days(day) + hours(h) + minutes(minute) + seconds(second);
}

/// "Sun, 06 Nov 1994 08:49:37 GMT", the form of every "Date" of an answer, without the scanner's steps.
std::optional<Date> parseHttpDateInGmt(std::string_view text) {
    const auto digit = [&](std::size_t index) {
        const char character = text[index];
        return character >= '0' && character <= '9' ? character - '0' : -1;
    };
    // Gives -1 at the first non-digit, a value no run of digits can produce, so the checks below
    // can be made together.
    const auto number = [&](std::size_t first, std::size_t length) {
        int value = 0;
        for (std::size_t index = first; index < first + length; ++index) {
            const int next = digit(index);
            if (next < 0) return -1;
            value = value * 10 + next;
        }
        return value;
    };
    // Three letters as one integer, "Sun" as 0x53756E, so a name is found by comparing integers;
    // the tables are filled during compilation.
    constexpr auto packed = [](std::string_view name) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
               static_cast<unsigned char>(name[2]);
    };
    constexpr auto packedAll = [packed](const auto& names) {
        std::array<std::uint32_t, std::tuple_size_v<std::remove_cvref_t<decltype(names)>>> all{};
        std::ranges::transform(names, all.begin(), packed);
        return all;
    };
    static constexpr auto packedDays = packedAll(dayNames);
    static constexpr auto packedMonths = packedAll(monthNames);
    if (std::ranges::find(packedDays, packed(text.substr(0, 3))) == packedDays.end()) return std::nullopt;
    // The caller has checked the length and the " GMT" that starts at position 25.
    if (text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':') {
        return std::nullopt;
    }
    const auto month = std::ranges::find(packedMonths, packed(text.substr(8, 3)));
    const int d = number(5, 2);
    const int y = number(12, 4);
    const int h = number(17, 2);
    const int minute = number(20, 2);
    const int second = number(23, 2);
    if (month == packedMonths.end() || d < 0 || y < 0 || h < 0 || h > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 60) {
        return std::nullopt;
    }
    const year_month_day day = year(y) / static_cast<unsigned>(month - packedMonths.begin() + 1) / d;
    if (!day.ok()) return std::nullopt;
    return sys_days(day) + hours(h) + minutes(minute) + seconds(second);
}

}  // namespace

std::optional<Date> parseIso8601(std::string_view text) {
    // The scanner would take no text of this length and ending that the positional parser refuses,
    // so this answer is final.
    if (text.size() == 20 && text.back() == 'Z') return parseIso8601InUtc(text);
    Scanner scanner(text);
    const int y = scanner.number(4);
    scanner.expect("-");
    const int m = scanner.number(2);
    scanner.expect("-");
    const int d = scanner.number(2);
    scanner.expect("T");
    // Local time until the offset is taken off: 12:30 at +02:00 is 10:30 in UTC.
    seconds time = scanner.timeOfDay();
    // An internet date and time: the offset has its hours and minutes, with a colon between them.
    if (!scanner.accept("Z")) time -= scanner.offset(true);
    return instant(scanner, year(y) / m / d, time);
}

std::string formatIso8601(Date date) {
    const UtcTime utc(date);
    const year_month_day day(utc.day);
    return fmt::format("{:04}-{:02}-{:02}T{}Z", int(day.year()), unsigned(day.month()), unsigned(day.day()), utc.time);
}

std::optional<Date> parseHttpDate(std::string_view text) {
    if (text.size() == 29 && text.ends_with(" GMT")) {
        if (const auto date = parseHttpDateInGmt(text)) return date;
    }
    Scanner scanner(text);
    scanner.indexAmong(dayNames);
    scanner.expect(", ");
    const int d = scanner.number(2);
    scanner.expect(" ");
    const int m = scanner.indexAmong(monthNames) + 1;
    scanner.expect(" ");
    const int y = scanner.number(4);
    scanner.expect(" ");
    seconds time = scanner.timeOfDay();
    scanner.expect(" ");
    const bool isNamed = scanner.accept("GMT") || scanner.accept("UTC");
    // A name alone means UTC. An offset is read without a name, as in "+0100", or straight after
    // one, as in "GMT+01:00".
    if (!isNamed || !scanner.isAtEnd()) time -= scanner.offset();
    return instant(scanner, year(y) / m / d, time);
}

std::string formatHttpDate(Date date) {
    const UtcTime utc(date);
    const year_month_day day(utc.day);
    // `c_encoding` counts from Sunday as 0, the order of `dayNames`, while months count from 1.
    return fmt::format("{}, {:02} {} {:04} {} GMT", dayNames[weekday(utc.day).c_encoding()], unsigned(day.day()),
                       monthNames[unsigned(day.month()) - 1], int(day.year()), utc.time);
}

}  // namespace platform
