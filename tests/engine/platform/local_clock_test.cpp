// Reading, setting and moving the local clock; strict parsing of ISO date-times.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/platform/local_clock.h"

namespace engine {
namespace {

struct ParseCase {
    const char* text;
    std::int64_t epoch;  // from an independent calendar implementation
};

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
    EXPECT_EQ(*christmas, (LocalDateTime{2026, 12, 24, 8, 0, 0, 1798099200}));
}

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
    for (int i = 0; i < 3; ++i) clock.Advance(0.25);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:59:59");
    clock.Advance(-10);
    clock.Advance(std::nan(""));
    clock.Advance(INFINITY);
    clock.Shift(std::nan(""));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:59:59");
    clock.Advance(0.25);
    EXPECT_EQ(clock.Now().ToIso(), "2027-01-01T00:00:00");
    EXPECT_EQ(clock.Now().epochSeconds, 1798761600);
}

TEST(LocalClock, SetNowRejectsImpossibleFieldsAndKeepsTheMode) {
    LocalClock clock;
    EXPECT_FALSE(clock.SetNow(LocalDateTime{2026, 2, 30, 0, 0, 0, 0}));
    EXPECT_FALSE(clock.IsManual());
    clock.SetNow(std::int64_t{1798099200});
    EXPECT_TRUE(clock.IsManual());
    EXPECT_FALSE(clock.SetNow(LocalDateTime{2026, 12, 24, 25, 0, 0, 0}));
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T08:00:00");
}

int systemReads = 0;
double CountingSystemSeconds() {
    ++systemReads;
    return 1700000000.75;
}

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
    clock.Shift(3600.5);
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now.epochSeconds, 1700003601);

    const std::time_t instant = 1700003601;
    std::tm local{};
    ASSERT_TRUE(localtime_r(&instant, &local));
    EXPECT_EQ(now, (LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec, 1700003601}));

    clock.SetNow(std::int64_t{5});
    clock.UseSystemClock();
    EXPECT_FALSE(clock.IsManual());
    EXPECT_EQ(clock.Now().epochSeconds, 1700000000);
}

}  // namespace
}  // namespace engine
