/*
 * Checks text handling against fixed expectations: Unicode, numbers, dates, calendars and regular
 * expressions. Formatters are plain values whose unset fields fall back to the current locale and
 * the default time zone, and several tests depend on that fallback. Parsing is expected to be
 * strict, returning nothing for leftover characters or impossible dates. Most date cases sit near
 * a midnight, a month end or a clock change, where a wrong offset would move the result to another
 * day.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Text/Calendar.h>
#include <Platform/Core/Text/DateFormatter.h>
#include <Platform/Core/Text/NumberFormatter.h>
#include <Platform/Core/Text/Regex.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/Support/TestSupport.h>

namespace {

using namespace platform;
using namespace tests;
using testing::ElementsAre;

TEST(Unicode, CountsComparesAndRepairs) {
    // An e with a combining accent is one grapheme, and so is a flag made of two regional
    // indicators.
    EXPECT_THAT(graphemes("e\u0301🇨🇭x"), ElementsAre("e\u0301", "🇨🇭", "x"));
    EXPECT_EQ(graphemeCount({}), 0U);
    // The accented letter takes one UTF-16 unit, and each half of the flag takes a surrogate pair:
    // 1 + 2 + 2 = 5.
    EXPECT_EQ(utf16Length("é🇨🇭"), 5U);
    // An overlong form, an encoded surrogate and a sequence cut short.
    for (const char* invalid : {"\xC0\x80", "\xED\xA0\x80", "a\xE2\x82"}) {
        EXPECT_FALSE(decodeUtf8(asBytes(invalid)));
    }
    EXPECT_EQ(repairUtf8("a\xFFé"), "a\uFFFDé");
    EXPECT_TRUE(equalsIgnoringCase("Straße É", "STRASSE é"));
    EXPECT_EQ(trimmed("\u00A0\n a b\t"), "a b");
    EXPECT_THAT(split(",a,", ","), ElementsAre("", "a", ""));
    // The first two letters become one and the search goes on behind them. The result is not
    // searched again, or a single "a" would remain.
    EXPECT_EQ(replaceAll("aaa", "aa", "a"), "aa");
}

TEST(NumberFormatter, FollowsTheLocaleOfTheMomentWithExactDigits) {
    const NumberFormatter formatter{
        .style = NumberStyle::decimal, .minimumFractionDigits = 2, .maximumFractionDigits = 2, .minusSign = "−"};
    // The number has more digits than a double can hold exactly. The tie at .125 goes to the even
    // digit, giving .12.
    EXPECT_EQ(formatter.format(decimal("-12345678901234567.125")), "−12,345,678,901,234,567.12");
    Locale::setCurrent(Locale("de-DE"));
    // The same formatter object now writes German separators, so the locale is looked up at each
    // call and not kept from the start.
    EXPECT_EQ(formatter.format(decimal("1234.5")), "1.234,50");
    EXPECT_EQ(formatter.parse("1.234,5"), decimal("1234.5"));
    EXPECT_FALSE(formatter.parse("12x"));
    // By default there are no fraction digits and no grouping; the half again goes to the even
    // neighbour, 1234.
    EXPECT_EQ(NumberFormatter().format(decimal("1234.5")), "1234");
    EXPECT_EQ(Locale("de_CH").groupingSeparator(), "’");
    EXPECT_EQ(Locale::current().regionCode(), "DE");
}

TEST(DateFormatter, UsesTheZoneAndParsesStrictly) {
    const Date instant = date("2026-07-01T22:30:00Z");
    // 22:30 UTC is already half past midnight in the default zone, where summer time is two hours
    // ahead, so the date reads 2 July.
    EXPECT_EQ((DateFormatter{.dateStyle = DateStyle::long_, .locale = Locale("de_CH")}.format(instant)),
              "2. Juli 2026");
    EXPECT_EQ(DateFormatter().format(instant), "");
    const DateFormatter expiry{.pattern = "MM/yy", .timeZone = TimeZone::utc()};
    // Fields that the pattern lacks take their first value: day 1 at midnight.
    EXPECT_EQ(expiry.parse("12/25"), date("2025-12-01T00:00:00Z"));
    EXPECT_FALSE(expiry.parse("13/25"));
    EXPECT_FALSE(expiry.parse("12/25x"));
    EXPECT_FALSE(TimeZone::named("Nowhere/Town"));
}

TEST(DateFormatter, ReadsADayWhoseMidnightTheZoneSkipsFromItsFirstMoment) {
    // Summer time began at midnight of 4 November 2018 in São Paulo: the day starts at 01:00.
    const DateFormatter day{.pattern = "yyyy-MM-dd", .timeZone = TimeZone::named("America/Sao_Paulo")};
    // Summer time is two hours behind UTC, so 01:00 there is 03:00 UTC. The day before, midnight
    // is still three hours behind and also gives 03:00 UTC.
    EXPECT_EQ(day.parse("2018-11-04"), date("2018-11-04T03:00:00Z"));
    EXPECT_EQ(day.format(day.parse("2018-11-04").value_or(Date())), "2018-11-04");
    EXPECT_EQ(day.parse("2018-11-03"), date("2018-11-03T03:00:00Z"));
    // November has 30 days; the date is refused and not carried into December.
    EXPECT_FALSE(day.parse("2018-11-31"));
    EXPECT_FALSE(day.parse("2018-11-4x"));

    // A time of day that the change skips is still no time.
    const DateFormatter minute{.pattern = "yyyy-MM-dd HH:mm", .timeZone = day.timeZone};
    EXPECT_FALSE(minute.parse("2018-11-04 00:30"));
    EXPECT_EQ(minute.parse("2018-11-04 01:30"), date("2018-11-04T03:30:00Z"));
}

TEST(DateFormatter, WritesInTheLocalesCalendarUnlessOneIsNamed) {
    const Date instant = date("2024-05-31T10:00:00Z");
    // Leaving out the calendar lets the locale choose it.
    const auto longDate = [&](std::string_view locale, std::optional<std::string> calendar = std::nullopt) {
        return DateFormatter{.dateStyle = DateStyle::long_,
                             .locale = Locale(locale),
                             .timeZone = TimeZone::utc(),
                             .calendar = std::move(calendar)}
            .format(instant);
    };
    // The Buddhist year is 543 ahead: 2024 + 543 = 2567.
    EXPECT_EQ(longDate("th_TH"), "31 พฤษภาคม 2567");
    EXPECT_EQ(longDate("th_TH", std::string(gregorianCalendar)), "31 พฤษภาคม ค.ศ. 2024");
    EXPECT_EQ(longDate("th_TH@calendar=gregorian"), "31 พฤษภาคม ค.ศ. 2024");
    EXPECT_EQ(longDate("en_US", "buddhist"), "May 31, 2567 BE");
    EXPECT_EQ(longDate("de_CH"), "31. Mai 2024");

    // Each calendar reads its own years back.
    const DateFormatter thai{.dateStyle = DateStyle::short_, .locale = Locale("th_TH"), .timeZone = TimeZone::utc()};
    // The short style writes no time, so what comes back is midnight and not 10:00.
    EXPECT_EQ(thai.parse(thai.format(instant)), date("2024-05-31T00:00:00Z"));
    const DateFormatter fixed{.pattern = "yyyy-MM-dd",
                              .locale = Locale("th_TH"),
                              .timeZone = TimeZone::utc(),
                              .calendar = std::string(gregorianCalendar)};
    EXPECT_EQ(fixed.format(instant), "2024-05-31");
    EXPECT_EQ((DateFormatter{.pattern = "yyyy-MM-dd", .locale = Locale::posix()}.format(instant)), "2024-05-31");
}

TEST(Calendar, KnowsMonthEndsAndSummerTime) {
    const Calendar zurich;
    // One hour ahead of UTC, 23:30 on the last of January is 00:30 on the first of February.
    EXPECT_EQ(zurich.components(date("2026-01-31T23:30:00Z")), (DateComponents{2026, 2, 1, 0, 30, 0}));
    // February 2026 has no 31st, so the day is cut to the 28th, whose local midnight is 23:00 UTC
    // on the 27th.
    EXPECT_EQ(zurich.adding({.month = 1}, *zurich.date({2026, 1, 31})), date("2026-02-27T23:00:00Z"));
    EXPECT_EQ(zurich.startOfDay(date("2026-03-29T12:00:00Z")), date("2026-03-28T23:00:00Z"));
    // The clocks go forward on this day, which lasts 23 hours. It must still count as one, so the
    // count goes by calendar days and not by 24-hour spans.
    EXPECT_EQ(zurich.daysBetween(*zurich.date({2026, 3, 29}), *zurich.date({2026, 3, 30})), 1);
}

TEST(Regex, MatchesInBytesAndGivesUpOnEndlessBacktracking) {
    const Regex regex("é(\\d+)(x)?");
    const auto matches = regex.allMatches("üé12 é3x");
    ASSERT_EQ(matches.size(), 2U);
    // Offsets count bytes: the letter before the match takes two in UTF-8.
    EXPECT_EQ(matches[0].offset, 2U);
    // The optional group that took no part is absent, which differs from an empty match.
    EXPECT_THAT(matches[0].groups, ElementsAre("é12", "12", std::nullopt));
    EXPECT_EQ(regex.replaceAll("üé12 é3x", "<$1>"), "ü<12> <3>");
    EXPECT_FALSE(regex.matchesWhole("é1 "));
    EXPECT_TRUE(Regex("^$").isFoundIn({}));
    EXPECT_FALSE(Regex::compile("("));
    // Nested repetition without the final b can be divided up in exponentially many ways. The
    // search must end and report no match instead of running on.
    EXPECT_FALSE(Regex("(a+)+b").isFoundIn(std::string(100, 'a')));
}

}  // namespace
