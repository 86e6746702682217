/*
 * Checks how the library tells the time and turns dates into text and back. One shared manager
 * derives server time from the device clock, the fixed formatters write the same text whatever
 * locale is current, and the user-readable one follows locale and time zone. Further tests fix the
 * rounding and parsing of milliseconds and the split of a calendar date into three numbers. Each
 * formatting test that sets the current locale does so itself before it formats, so none of them
 * rests on the locale another test left behind.
 */
#include <cmath>

#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Commons/Time/ZNLDateComponentsRFC3339Transformer.h>

namespace zenop {
namespace {

using namespace tests;
using Transformer = ZNLDateComponentsRFC3339Transformer;

TEST(ServerTime, RunsOnFromTheLastAnswer) {
    ManualClock clock(date("2026-03-01T12:01:00Z"));
    auto& manager = ServerTimeSyncManager::shared();

    // The offset is device time minus server time: 12:01:00 less 12:00:00 gives 60 s. After five
    // more seconds the device reads 12:01:05, and taking the 60 s off gives 12:00:05.
    manager.updateDeviceTimeOffset(date("2026-03-01T12:00:00Z"));
    clock.advance(5s);
    EXPECT_EQ(manager.deviceTimeOffset(), 60s);
    EXPECT_EQ(manager.serverTime(), date("2026-03-01T12:00:05Z"));

    // The manager is shared, so its offset would outlast this test; at zero, server time is simply
    // the device clock.
    manager.setDeviceTimeOffset(0s);
    EXPECT_EQ(manager.serverTime(), Clock::now());
}

TEST(DateFormats, ForTheBackendIgnoreTheUsersZoneLocaleAndCalendar) {
    // Half an hour before midnight in UTC, which a zone one hour ahead already counts as 2 March.
    // A formatter that used the local zone would get the day wrong as well as the hour.
    const Date instant = date("2026-03-01T23:30:05Z");
    // These locales bring other digits or other calendars, such as the Buddhist year in Thailand
    // or the Persian calendar in Iran.
    for (const char* locale : {"ar_EG", "th_TH", "fa_IR", "en_US@calendar=japanese"}) {
        Locale::setCurrent(Locale(locale));
        EXPECT_EQ(sharedZNLDateAndTimeFormatter().format(instant), "2026-03-01T23:30:05") << locale;
        EXPECT_EQ(sharedZNLDateAndTimeFormatter().parse("2026-03-01T23:30:05"), instant) << locale;
        EXPECT_EQ(sharedZNLDateFormatter().format(instant), "2026-03-01") << locale;
        EXPECT_EQ(sharedRFC2616DateFormatter().parse("Sun, 01 Mar 2026 23:30:05 GMT"), instant) << locale;
    }
    EXPECT_EQ(sharedRFC2616DateFormatter().parse("yesterday"), std::nullopt);

    EXPECT_EQ(znl_stringFromDate(instant), "2026-03-01T23:30:05Z");
    // The text's own offset is applied: 00:30:05 less one hour is 23:30:05 on the day before.
    EXPECT_EQ(znl_dateFromString("2026-03-02T00:30:05+01:00"), instant);
    // Fractions of a second are refused rather than cut off.
    EXPECT_EQ(znl_dateFromString("2026-03-01T23:30:05.5Z"), std::nullopt);
}

// The fixed formats use the platform's Gregorian calendar, which counts days before 15 October 1582 in the Julian
// one; ISO 8601 counts them in the Gregorian calendar throughout.
TEST(DateFormats, ForTheBackendSwitchToTheJulianCalendarBefore1582UnlikeIso8601) {
    // In the year 99 the Julian date runs two days ahead, so 5 March becomes 7 March. By 1582 it
    // lags ten days: 14 October becomes 4 October, and one second later both calendars say 15
    // October. The date-and-time text pads the year to three digits, the day text to four.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"0099-03-05T10:15:00Z", "099-03-07T10:15:00", "0099-03-07"},
        {"1582-10-14T23:59:59Z", "1582-10-04T23:59:59", "1582-10-04"},
        {"1582-10-15T00:00:00Z", "1582-10-15T00:00:00", "1582-10-15"},
    };
    for (const auto& [iso, dateAndTime, day] : cases) {
        const Date instant = date(iso);
        EXPECT_EQ(znl_stringFromDate(instant), iso);
        EXPECT_EQ(sharedZNLDateAndTimeFormatter().format(instant), dateAndTime);
        EXPECT_EQ(sharedZNLDateAndTimeFormatter().parse(dateAndTime), instant);
        EXPECT_EQ(sharedZNLDateFormatter().format(instant), day);
    }
}

TEST(DateFormats, ForTheUserFollowThem) {
    Locale::setCurrent(Locale("de_CH"));
    EXPECT_EQ(znl_userReadableStringFromDate(date("2026-03-01T23:30:05Z")), "02.03.26, 00:30:05");
    // In the year of the locale's calendar.
    Locale::setCurrent(Locale("th_TH"));
    // The Buddhist year is 2026 + 543 = 2569, shortened to 69.
    EXPECT_EQ(znl_userReadableStringFromDate(date("2026-03-01T23:30:05Z")), "2/3/69 00:30:05");
}

TEST(DateFormats, CountMilliseconds) {
    // Half a millisecond is rounded away from zero here, to 1 and -1, while the text form below
    // takes the lower whole number, 0 and -1.
    EXPECT_EQ(znl_toTimestamp(dateSince1970(0.0005)), 1);
    EXPECT_EQ(znl_toTimestamp(dateSince1970(-0.0005)), -1);
    EXPECT_EQ(znl_formatAsMillisecondsSinceEpoch(dateSince1970(0.0005)), "0");
    EXPECT_EQ(znl_formatAsMillisecondsSinceEpoch(dateSince1970(-0.0005)), "-1");
    EXPECT_EQ(znl_formatAsMillisecondsSinceEpoch(dateSince1970(1'768'478'400.25)), "1768478400250");

    EXPECT_EQ(znl_dateFromMillisecondsSinceEpochString(" 1500 ms"), dateSince1970(1.5));
    // Scaled by 0.001, not divided by 1000: the two differ in the last bit here.
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("1700000000123")), 1700000000123 * 0.001);
    // Text without a number counts as zero and gives the epoch; only an absent text gives no date.
    EXPECT_EQ(znl_dateFromMillisecondsSinceEpochString("never"), dateSince1970(0));
    EXPECT_EQ(znl_dateFromMillisecondsSinceEpochString(std::nullopt), std::nullopt);
}

TEST(DateFormats, ReadMillisecondsAsTheTextsLeadingDouble) {
    // Beyond what a decimal holds, but not beyond a double.
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("1e300")), 1e300 * 0.001);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("-2.5e200 ms")), -2.5e200 * 0.001);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("+1.5e3x")), 1.5);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString(".5e1")), 5 * 0.001);
    // An exponent mark without digits after it is left out, so 12 is read.
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("12e")), 12 * 0.001);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("1e-400")), 0);
    // Past the largest double, as far as a double goes.
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("1e400")), HUGE_VAL);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("-0.01e311")), -HUGE_VAL);
    // A one with 400 zeros, scaled by e-50, is 1e350 and still too large for a double. The next
    // text is 1e-401 scaled by e50, or 1e-351, which is too small and becomes zero.
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("1" + std::string(400, '0') + "e-50")),
              HUGE_VAL);
    EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString("0." + std::string(400, '0') + "1e50")), 0);
    // No number where only a word, a hexadecimal or a sign stands.
    for (const char* text : {"inf", "nan", "0x10", "-", ".", "e5", "\u0663"}) {
        // The last text is an Arabic-Indic three, which does not count as a digit here.
        EXPECT_EQ(secondsSince1970(*znl_dateFromMillisecondsSinceEpochString(text)), 0) << text;
    }
}

TEST(CalendarDates, AreExactlyThreeNumbersBetweenHyphens) {
    for (const char* text :
         {"2024-03-05", "2024-3-5", "x-2024-03-05", "2024--03-05", "2024-+3-5", "99999999999999999999-2024-3-5"}) {
        // Pieces between hyphens that are empty, not numeric or too long to read are passed over,
        // and one plus sign is allowed; three numbers must remain.
        EXPECT_EQ(Transformer::dateComponents(text), (DateComponents{2024, 3, 5})) << text;
    }
    // The numbers are not checked against the calendar, so month 13 and day 0 pass through.
    EXPECT_EQ(Transformer::dateComponents("2024-13-0"), (DateComponents{2024, 13, 0}));

    // The last text starts with 2^32 + 2024, which would pass for the year 2024 if it were cut to
    // 32 bits.
    for (const char* text : {"", "2024-03", "20240305", "2024-03-05T10:15:00Z", "2024- 03-05", "2024-++3-5", "1-2-3-4",
                             "4294969320-3-5"}) {
        EXPECT_EQ(Transformer::dateComponents(text), std::nullopt) << text;
    }
}

TEST(CalendarDates, AreWrittenUnpaddedAndOnlyWhole) {
    EXPECT_EQ(Transformer::string({2024, 3, 5, 10}), "2024-3-5");
    // Without a month there is no text at all, not a partial one.
    EXPECT_EQ(Transformer::string({.year = 2024, .day = 5}), std::nullopt);
}

}  // namespace
}  // namespace zenop
