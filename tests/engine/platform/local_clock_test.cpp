// Reading, setting and moving the local clock; strict parsing of ISO date-times; stored
// date-time texts read back in other time zones and across daylight-saving changes.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "engine/platform/local_clock.h"
#include "time_zone_override.h"

namespace engine {
namespace {

using testing::TimeZoneOverride;

// A valid text and the epoch second it names when its fields are read as UTC.
struct ParseCase {
    const char* text;
    std::int64_t epoch;  // from an independent calendar implementation
};

// Each case is checked in three directions: text to epoch, parsed value back to the same text, and
// epoch to the same fields. The list holds the edges of the calendar: leap days in 2024 and 2000,
// the seconds on both sides of the epoch, and the first and last supported second.
TEST(ParseDateTime, ValidTextRoundTrips) {
    for (ParseCase c : {
             ParseCase{"2026-12-24T08:00:00", 1798099200},
             ParseCase{"2024-02-29T23:59:59", 1709251199},
             ParseCase{"2000-02-29T12:30:45", 951827445},
             ParseCase{"1970-01-01T00:00:00", 0},
             ParseCase{"1969-12-31T23:59:59", -1},
             ParseCase{"0000-01-01T00:00:00", MIN_EPOCH_SECONDS},
             ParseCase{"9999-12-31T23:59:59", MAX_EPOCH_SECONDS},
         }) {
        const auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->epochSeconds, c.epoch) << c.text;
        EXPECT_EQ(parsed->ToIso(), c.text);
        EXPECT_EQ(DateTimeFromEpochUtc(c.epoch), *parsed) << c.text;
    }
    const auto christmas = ParseDateTime("2026-12-24T08:00:00");
    // The whole struct is compared here, so a parser that got the epoch right but filled a field
    // wrongly would still fail.
    EXPECT_EQ(*christmas, (LocalDateTime{2026, 12, 24, 8, 0, 0, 1798099200}));
}

// Parsing is strict: fixed width, exact separators, and nothing before or after. 1900 is no leap
// year because it divides by 100 but not by 400, second 60 is refused, and "+026" catches a number
// reader that would accept a sign as part of the year. A trailing Z is refused too, since offsets
// belong to ParseDateTimeWithOffset.
TEST(ParseDateTime, RejectsMalformedOrImpossible) {
    for (const char* text : {
             "",
             "2026-13-01T00:00:00",
             "2026-00-10T00:00:00",
             "2026-12-00T00:00:00",
             "2026-04-31T00:00:00",
             "2026-02-29T00:00:00",
             "1900-02-29T00:00:00",
             "2026-12-24T24:00:00",
             "2026-12-24T08:60:00",
             "2026-12-24T08:00:60",
             "2026-12-24T08:00:00Z",
             "2026-12-24T08:00:00 ",
             " 2026-12-24T08:00:00",
             "2026-12-24 08:00:00",
             "2026-12-24t08:00:00",
             "2026-12-24T08:00",
             "2026-1-24T08:00:00",
             "+026-12-24T08:00:00",
             "2026-12-24T08:0a:00",
             "2026/12/24T08:00:00",
         })
        EXPECT_FALSE(ParseDateTime(text)) << text;
}

// Sets a clock by hand, shifts it and returns the reading as text. SetNow puts the clock in manual
// mode, so the result depends on neither the system time nor the zone. The start text must be
// valid, because the parse result is dereferenced unchecked.
std::string Iso(const char* start, double shift) {
    LocalClock clock;
    EXPECT_TRUE(clock.SetNow(*ParseDateTime(start)));
    clock.Shift(shift);
    return clock.Now().ToIso();
}

TEST(LocalClock, ManualShiftCrossesDayMonthAndYearEnds) {
    struct Case {
        const char* start;
        double shift;
        const char* expected;
    };
    // A shift of -0.5 from midnight reads 23:59:59, because a partial second is rounded down. The
    // last two cases would leave years 0000 to 9999 and stop at the edge instead: 23:59:50 plus an
    // hour gives 23:59:59.
    for (Case c : {
             Case{"2026-06-10T23:59:59", 1, "2026-06-11T00:00:00"},
             Case{"2026-01-31T12:00:00", 86400, "2026-02-01T12:00:00"},
             Case{"2026-02-28T23:00:00", 3600, "2026-03-01T00:00:00"},
             Case{"2028-02-28T23:00:00", 3600, "2028-02-29T00:00:00"},
             Case{"2026-12-31T23:59:59", 1, "2027-01-01T00:00:00"},
             Case{"2027-01-01T00:00:00", -1, "2026-12-31T23:59:59"},
             Case{"2024-03-01T06:00:00", -86400, "2024-02-29T06:00:00"},
             Case{"2026-03-01T00:00:00", -0.5, "2026-02-28T23:59:59"},
             Case{"2026-05-01T00:00:00", 30 * 86400.0, "2026-05-31T00:00:00"},
             Case{"9999-12-31T23:59:50", 3600, "9999-12-31T23:59:59"},
             Case{"0000-01-01T00:00:10", -3600, "0000-01-01T00:00:00"},
         })
        EXPECT_EQ(Iso(c.start, c.shift), c.expected) << c.start << " + " << c.shift;
}

TEST(LocalClock, ManualAdvanceCarriesFractionsAndIgnoresBadSteps) {
    LocalClock clock;
    clock.SetNow(*ParseDateTime("2026-12-31T23:59:59"));
    // Three steps of 0.25 add up to 0.75, which is not yet a full second, so the reading stands
    // still. A quarter is exact in binary, so the sum has no rounding error.
    for (int i = 0; i < 3; ++i) clock.Advance(0.25);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:59:59");
    // Advance ignores negative, NaN and infinite steps. Shift may go backwards but ignores NaN as
    // well.
    clock.Advance(-10);
    clock.Advance(std::nan(""));
    clock.Advance(INFINITY);
    clock.Shift(std::nan(""));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:59:59");
    // This step completes the second only if the 0.75 gathered above survived the bad steps: 0.75
    // + 0.25 carries 23:59:59 into the new year.
    clock.Advance(0.25);
    EXPECT_EQ(clock.Now().ToIso(), "2027-01-01T00:00:00");
    EXPECT_EQ(clock.Now().epochSeconds, 1798761600);
}

// A refused SetNow changes nothing. 30 February leaves a system clock in system mode, and hour 25
// leaves a manual clock at the time it already had.
TEST(LocalClock, SetNowRejectsImpossibleFieldsAndKeepsTheMode) {
    LocalClock clock;
    EXPECT_FALSE(clock.SetNow(LocalDateTime{2026, 2, 30, 0, 0, 0, 0}));
    EXPECT_FALSE(clock.IsManual());
    clock.SetNow(std::int64_t{1798099200});
    EXPECT_TRUE(clock.IsManual());
    EXPECT_FALSE(clock.SetNow(LocalDateTime{2026, 12, 24, 25, 0, 0, 0}));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T08:00:00");
}

// Counts the reads of the fake system clock. It is shared by the tests in this file, so a test
// that checks it must zero it first.
int systemReads = 0;
// The fraction of .75 makes rounding visible: a reading must give 1700000000, not the nearer
// 1700000001.
double CountingSystemSeconds() {
    ++systemReads;
    return 1700000000.75;
}

// 0 + 12.5 - 3 = 9.5 seconds, which reads as 00:00:09, and the fake clock must not have been asked
// once.
TEST(LocalClock, ManualModeNeverReadsTheSystemClock) {
    systemReads = 0;
    LocalClock clock(&CountingSystemSeconds);
    clock.SetNow(std::int64_t{0});
    clock.Advance(12.5);
    clock.Shift(-3);
    EXPECT_EQ(clock.Now().ToIso(), "1970-01-01T00:00:09");
    EXPECT_EQ(systemReads, 0);
}

TEST(LocalClock, SystemModeAddsTheOffsetInTheLocalZone) {
    LocalClock clock(&CountingSystemSeconds);
    EXPECT_EQ(clock.Now().epochSeconds, 1700000000);
    clock.Advance(500);  // real time moves a system clock by itself
    // The fractions are added before rounding down: 1700000000.75 + 3600.5 = 1700003601.25.
    // Rounding each part first would give 1700003600, and counting the Advance above would give
    // 500 more.
    clock.Shift(3600.5);
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now.epochSeconds, 1700003601);

    // The expected fields come from the C library in whatever zone the machine uses, so the test
    // holds in any of them. tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    const std::time_t instant = 1700003601;
    std::tm local{};
    ASSERT_TRUE(localtime_r(&instant, &local));
    EXPECT_EQ(now, (LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec, 1700003601,
                                  static_cast<int>(local.tm_gmtoff)}));

    clock.SetNow(std::int64_t{5});
    // Going back to the system clock drops the hand-set time, and the earlier shift of 3600.5
    // seconds is gone too.
    clock.UseSystemClock();
    EXPECT_FALSE(clock.IsManual());
    EXPECT_EQ(clock.Now().epochSeconds, 1700000000);
}

// Stored date-times. Expected readings come from another tz implementation (Python zoneinfo).

double fixedSeconds = 0;
// Reads a variable, so that each case can choose its own system time.
double FixedSeconds() { return fixedSeconds; }

TEST(LocalClock, SystemReadingCarriesItsOffsetAndItsTextParsesBack) {
    struct Case {
        const char* zone;
        std::int64_t epoch;
        const char* text;
    };
    for (Case c : {
             Case{"UTC", 1798099200, "2026-12-24T08:00:00+00:00"},
             Case{"America/New_York", 1798099200, "2026-12-24T03:00:00-05:00"},
             Case{"Europe/Berlin", 1798099200, "2026-12-24T09:00:00+01:00"},
             Case{"Europe/Berlin", 1782907200, "2026-07-01T14:00:00+02:00"},
             Case{"Asia/Kolkata", 1798099200, "2026-12-24T13:30:00+05:30"},
             Case{"Australia/Lord_Howe", 1798099200, "2026-12-24T19:00:00+11:00"},
             Case{"Australia/Lord_Howe", 1782907200, "2026-07-01T22:30:00+10:30"},
             Case{"Pacific/Kiritimati", 1798099200, "2026-12-24T22:00:00+14:00"},
             // Local mean time, before the zone had standard time: an offset with seconds.
             Case{"Asia/Kolkata", -3000000000, "1874-12-08T00:01:10+05:21:10"},
         }) {
        SCOPED_TRACE(c.zone);
        // The override lasts until the end of this pass, so the readings and the parsing below all
        // run in the case's zone.
        TimeZoneOverride zone(c.zone);
        // The half second checks rounding on both sides of 1970. -3000000000 + 0.5 must round down
        // to -3000000000; cutting towards zero would give -2999999999.
        fixedSeconds = static_cast<double>(c.epoch) + 0.5;
        const LocalDateTime now = LocalClock(&FixedSeconds).Now();
        EXPECT_EQ(now.epochSeconds, c.epoch);
        EXPECT_EQ(now.ToText(), c.text);
        // Equality covers the fields, the epoch and the offset, so the text alone is enough to
        // rebuild the complete reading.
        EXPECT_EQ(ParseDateTimeWithOffset(c.text), now);
        EXPECT_EQ(LocalClock().At(c.epoch), now);
    }
}

// Near the limits the local fields can fall outside the supported years even though the instant is
// inside. The last supported second would read as 13:59:59 on the first day of year 10000 in
// Kiritimati, so the reading is held at 9999-12-31T23:59:59.
TEST(LocalClock, SystemReadingsStayInTheSupportedRange) {
    struct Case {
        const char* zone;
        std::int64_t epoch;
        const char* text;
        std::int64_t readEpoch;
    };
    for (Case c : {
             Case{"Pacific/Kiritimati", MAX_EPOCH_SECONDS, "9999-12-31T23:59:59+14:00",
                  MAX_EPOCH_SECONDS - 14 * 3600},
             Case{"America/New_York", MIN_EPOCH_SECONDS, "0000-01-01T00:00:00-04:56:02",
                  MIN_EPOCH_SECONDS + 4 * 3600 + 56 * 60 + 2},
         }) {
        SCOPED_TRACE(c.zone);
        TimeZoneOverride zone(c.zone);
        const LocalClock clock;
        const LocalDateTime edge = clock.At(c.epoch);
        EXPECT_EQ(edge.ToText(), c.text);
        // The epoch moves along with the held fields: back by 14 hours, or in New York forward by
        // 4:56:02, which is 17762 seconds. Otherwise text and epoch would name different instants
        // and the round trip below would fail.
        EXPECT_EQ(edge.epochSeconds, c.readEpoch);
        EXPECT_EQ(clock.FromText(edge.ToText()), edge);
    }
}

TEST(ParseDateTimeWithOffset, AcceptsOnlyAnOffsetThatNamesTheInstant) {
    const auto utc = ParseDateTimeWithOffset("2026-12-24T08:00:00Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(*utc, (LocalDateTime{2026, 12, 24, 8, 0, 0, 1798099200, 0}));
    EXPECT_EQ(ParseDateTimeWithOffset("2026-12-24T08:00:00-00:00"), utc);
    // An offset may carry seconds: 13:30:15 minus 05:30:15 is 08:00:00 UTC, and 5 * 3600 + 30 * 60
    // + 15 = 19815.
    EXPECT_EQ(ParseDateTimeWithOffset("2026-12-24T13:30:15+05:30:15"),
              (LocalDateTime{2026, 12, 24, 13, 30, 15, 1798099200, 19815}));
    // A negative offset is added to reach UTC, here across midnight: 20:00 plus 12 hours is 08:00
    // the next day.
    EXPECT_EQ(ParseDateTimeWithOffset("2026-12-23T20:00:00-12:00")->epochSeconds, 1798099200);

    // The first text is well formed but has no offset. It is refused here, while
    // LocalClock::FromText reads it as local time.
    for (const char* text : {
             "2026-12-24T08:00:00",          "2026-12-24T08:00:00z",
             "2026-12-24T08:00:00+5:30",     "2026-12-24T08:00:00+05:3",
             "2026-12-24T08:00:00+0530",     "2026-12-24T08:00:00+05",
             "2026-12-24T08:00:00 +05:30",   "2026-12-24T08:00:00+05:30 ",
             "2026-12-24T08:00:00+05:30Z",   "2026-12-24T08:00:00Z+01:00",
             "2026-12-24T08:00:00+24:00",    "2026-12-24T08:00:00+05:60",
             "2026-12-24T08:00:00+05:30:60", "2026-12-24T08:00:00+05:30:0",
             "2026-12-24T08:00:00+05:30.00", "2026-12-24T08:00:00*05:30",
             "2026-02-30T08:00:00+01:00",
             "0000-01-01T00:00:00+00:01",  // the instant lies before the supported range
             "9999-12-31T23:59:59-00:01",  // and after it
         })
        EXPECT_FALSE(ParseDateTimeWithOffset(text)) << text;
}

// A mix of cases: no clock changes, whole-hour changes, a half-hour offset, a half-hour change and
// an offset of +14:00.
constexpr const char* ZONES[] = {"UTC",          "America/New_York",    "Europe/Berlin",
                                 "Asia/Kolkata", "Australia/Lord_Howe", "Pacific/Kiritimati"};

TEST(LocalClock, StoredTextReadsBackAsTheSameInstantInEveryZone) {
    // Winter and summer, and both readings of 01:30 on the night New York's clocks go back.
    for (const std::int64_t instant : {std::int64_t{1798099200}, std::int64_t{1782907200},
                                       std::int64_t{1793511000}, std::int64_t{1793514600}}) {
        for (const char* writer : ZONES) {
            std::string text;
            {
                // The inner block ends the writer's override before a reader's begins, so the text
                // is all that passes between the two zones.
                TimeZoneOverride zone(writer);
                text = LocalClock().At(instant).ToText();
            }
            for (const char* reader : ZONES) {
                TimeZoneOverride zone(reader);
                const LocalClock clock;
                const auto read = clock.FromText(text);
                ASSERT_TRUE(read) << text;
                // The result must equal the reader's own reading, offset included. 01:30-04:00
                // written in New York is 05:30 UTC and comes back in Berlin as 06:30+01:00.
                EXPECT_EQ(*read, clock.At(instant))
                    << text << " written in " << writer << ", read in " << reader;
            }
        }
    }
}

TEST(LocalClock, TextRoundTripHoldsAcrossDaylightSavingChanges) {
    struct Change {
        const char* zone;
        std::int64_t instant;  // the first second of the new offset
    };
    for (Change c : {
             Change{"America/New_York", 1772953200},     // 02:00 -> 03:00
             Change{"America/New_York", 1793512800},     // 02:00 -> 01:00
             Change{"Europe/Berlin", 1774746000},        // 02:00 -> 03:00
             Change{"Europe/Berlin", 1792890000},        // 03:00 -> 02:00
             Change{"Australia/Lord_Howe", 1775314800},  // 02:00 -> 01:30
             Change{"Australia/Lord_Howe", 1791041400},  // 02:00 -> 02:30
         }) {
        SCOPED_TRACE(c.zone);
        TimeZoneOverride zone(c.zone);
        const LocalClock clock;
        constexpr int STEP = 5 * 60;
        // Maps the fields without an offset to the different full texts seen for them. Two texts
        // under one key mean that this local time came twice.
        std::map<std::string, std::set<std::string>> textsByFields;
        // Covers three hours on either side of the change in five-minute steps, wide enough to
        // hold both passes of a repeated hour.
        for (std::int64_t at = c.instant - 3 * 3600; at <= c.instant + 3 * 3600; at += STEP) {
            const LocalDateTime reading = clock.At(at);
            textsByFields[reading.ToIso()].insert(reading.ToText());
            const auto read = clock.FromText(reading.ToText());
            ASSERT_TRUE(read) << reading.ToText();
            EXPECT_EQ(read->epochSeconds, at) << reading.ToText();
        }
        // Where the clocks go back, each reading of the repeated span comes twice, and only the
        // offset tells the two texts apart.
        const int wentBack =
            clock.At(c.instant - 1).utcOffsetSeconds - clock.At(c.instant).utcOffsetSeconds;
        int repeated = 0;
        for (const auto& [fields, texts] : textsByFields) repeated += texts.size() == 2;
        // New York in autumn goes back 3600 seconds, so 3600 / 300 = 12 readings repeat; Lord Howe
        // goes back 1800, so 6 do. When the clocks go forward, wentBack is negative and no reading
        // may repeat.
        EXPECT_EQ(repeated, std::max(wentBack, 0) / STEP);
    }
}

TEST(LocalClock, TextWithoutOffsetIsReadAsLocalTime) {
    struct Case {
        const char* zone;
        const char* text;
        std::int64_t epoch;
        const char* reading;
    };
    // The repeated and the skipped times follow one pattern: the text is read with the offset from
    // before the change. New York's missing 02:30 at -05:00 is 07:30 UTC, which the new offset of
    // -04:00 shows as 03:30. Kiritimati's skipped noon moves on by a full day in the same way.
    for (Case c : {
             Case{"UTC", "2026-12-24T08:00:00", 1798099200, "2026-12-24T08:00:00+00:00"},
             Case{"America/New_York", "2026-12-24T08:00:00", 1798117200,
                  "2026-12-24T08:00:00-05:00"},
             Case{"Asia/Kolkata", "2026-12-24T08:00:00", 1798079400, "2026-12-24T08:00:00+05:30"},
             Case{"Pacific/Kiritimati", "2026-12-24T08:00:00", 1798048800,
                  "2026-12-24T08:00:00+14:00"},
             // An hour that comes twice: the first time.
             Case{"America/New_York", "2026-11-01T01:30:00", 1793511000,
                  "2026-11-01T01:30:00-04:00"},
             Case{"Europe/Berlin", "2026-10-25T02:30:00", 1792888200, "2026-10-25T02:30:00+02:00"},
             Case{"Australia/Lord_Howe", "2026-04-05T01:45:00", 1775313900,
                  "2026-04-05T01:45:00+11:00"},
             // A reading the clocks jumped over: moved on by the jump.
             Case{"America/New_York", "2026-03-08T02:30:00", 1772955000,
                  "2026-03-08T03:30:00-04:00"},
             Case{"Europe/Berlin", "2026-03-29T02:30:00", 1774747800, "2026-03-29T03:30:00+02:00"},
             Case{"Australia/Lord_Howe", "2026-10-04T02:15:00", 1791042300,
                  "2026-10-04T02:45:00+11:00"},
             // The day the zone skipped when it moved to the other side of the date line.
             Case{"Pacific/Kiritimati", "1994-12-31T12:00:00", 788911200,
                  "1995-01-01T12:00:00+14:00"},
         }) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        TimeZoneOverride zone(c.zone);
        const auto read = LocalClock().FromText(c.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->epochSeconds, c.epoch);
        EXPECT_EQ(read->ToText(), c.reading);
    }
    // A bad offset makes the whole text fail; it is not dropped to read the rest as local time.
    for (const char* junk : {"", "2026-12-24", "2026-12-24T08:00:00+25:00", "Thu Dec 24 2026"})
        EXPECT_FALSE(LocalClock().FromText(junk)) << junk;
}

// The hand-set clock of headless runs (--now, "clock set") reads in UTC whatever the system
// zone, so a run starts at the given fields and repeats on any machine.
TEST(LocalClock, HandSetClockKeepsItsFieldsInEveryZone) {
    for (const char* name : ZONES) {
        SCOPED_TRACE(name);
        TimeZoneOverride zone(name);
        LocalClock clock;
        ASSERT_TRUE(clock.SetNow(*ParseDateTime("2026-12-24T08:00:00")));
        EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T08:00:00");
        EXPECT_EQ(clock.Now().ToText(), "2026-12-24T08:00:00+00:00");
        // On a hand-set clock, a text without an offset is taken as UTC, unlike on a system clock,
        // where the zone decides.
        EXPECT_EQ(clock.FromText("2026-12-24T08:00:00"), clock.Now());
        // A text with another offset is converted: 13:30 at +05:30 is 08:00 UTC, and the result
        // carries offset zero like Now().
        EXPECT_EQ(clock.FromText("2026-12-24T13:30:00+05:30"), clock.Now());
        clock.Shift(86400);
        EXPECT_EQ(clock.Now().ToIso(), "2026-12-25T08:00:00");
    }
}

}  // namespace
}  // namespace engine
