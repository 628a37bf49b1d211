// Booleans, doubles, date-times and the write-through flag collection over the preferences
// store.
#include <gtest/gtest.h>

#include "../../engine/platform/time_zone_override.h"
#include "../../engine/store/temp_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/store/sqlite_store.h"
#include "game/core/bool_collection.h"
#include "game/core/stored_value_ext.h"

namespace {

using engine::testing::TimeZoneOverride;
using Quarvel::StoredValueExt;

class StoredValuesTest : public ::testing::Test {
protected:
    // Date-times are read through the platform clock, which starts out following the system.
    void SetUp() override {
        engine::ResetPlatformForTests();
        previous = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
    }
    void TearDown() override {
        engine::SetPrefs(std::move(previous));
        engine::ResetPlatformForTests();
    }
    engine::KeyValueStore& prefs() { return engine::Prefs(); }
    std::unique_ptr<engine::KeyValueStore> previous;
};

TEST_F(StoredValuesTest, BoolIsExactlyOne) {
    EXPECT_TRUE(StoredValueExt::GetBool("absent", true));
    EXPECT_FALSE(StoredValueExt::GetBool("absent"));
    prefs().SetInt("two", 2);
    EXPECT_FALSE(StoredValueExt::GetBool("two", true));
    StoredValueExt::SetBool("flag", true);
    EXPECT_EQ(prefs().GetInt("flag"), 1);
    StoredValueExt::SetBool("flag", false);
    EXPECT_EQ(prefs().GetInt("flag", 7), 0);
}

TEST_F(StoredValuesTest, DoubleRoundTripsAndReadsDefaults) {
    EXPECT_EQ(StoredValueExt::GetDouble("absent", 2.5), 2.5);
    prefs().SetString("empty", "");
    EXPECT_EQ(StoredValueExt::GetDouble("empty", 9.0), 0.0);
    const double values[] = {0.1, 1.0 / 3.0, -1e300, 123456789.125};
    for (double v : values) {
        StoredValueExt::SetDouble("d", v);
        EXPECT_EQ(StoredValueExt::GetDouble("d"), v);
    }
    prefs().SetString("junk", "12abc");
    EXPECT_EQ(StoredValueExt::GetDouble("junk", 4.0), 4.0);
}

// The daily chest's deadline is read at every start and written back at every quit; on a
// device that travels, or whose clocks change for the summer, it must stay the same instant.
TEST_F(StoredValuesTest, DateTimeKeepsItsInstantOverRestartsInOtherZones) {
    engine::testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.db";
    // The second of the two 01:30s on the night New York's clocks go back: its fields alone
    // would read back as the first, an hour early, even in New York.
    constexpr std::int64_t DEADLINE = 1793514600;
    {
        TimeZoneOverride zone("America/New_York");
        engine::SetPrefs(engine::SqliteStore::Open(file));
        StoredValueExt::SetDateTime("nextDailyReward", engine::Platform().clock.At(DEADLINE));
    }
    for (const char* name : {"America/New_York", "America/New_York", "Europe/Berlin",
                             "Asia/Kolkata", "Australia/Lord_Howe", "Pacific/Kiritimati", "UTC"}) {
        SCOPED_TRACE(name);
        TimeZoneOverride zone(name);
        engine::SetPrefs(engine::SqliteStore::Open(file));
        const engine::LocalDateTime fallback = engine::Platform().clock.At(0);
        const engine::LocalDateTime read = StoredValueExt::GetDateTime("nextDailyReward", fallback);
        EXPECT_EQ(read, engine::Platform().clock.At(DEADLINE)) << read.ToText();
        StoredValueExt::SetDateTime("nextDailyReward", read);
    }
    engine::SetPrefs(nullptr);
}

TEST_F(StoredValuesTest, DateTimeReadsOldLocalTextsAndFallsBackOnEmptyOrJunk) {
    TimeZoneOverride zone("Asia/Kolkata");
    const engine::LocalDateTime fallback = engine::Platform().clock.At(42);
    prefs().SetString("old", "2026-12-24T08:00:00");  // a local time, as stored before offsets
    EXPECT_EQ(StoredValueExt::GetDateTime("old", fallback).ToText(), "2026-12-24T08:00:00+05:30");

    engine::log::Capture capture;
    EXPECT_EQ(StoredValueExt::GetDateTime("absent", fallback), fallback);
    prefs().SetString("empty", "");
    EXPECT_EQ(StoredValueExt::GetDateTime("empty", fallback), fallback);
    EXPECT_TRUE(capture.Lines().empty());
    prefs().SetString("junk", "24/12/2026 08:00");
    EXPECT_EQ(StoredValueExt::GetDateTime("junk", fallback), fallback);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count("\"junk\" is not a date-time"), 1) << capture.Lines()[0].text;
}

TEST_F(StoredValuesTest, BoolCollectionWritesNumberedKeysAndReadsOnlyItsArray) {
    prefs().SetInt("c1", 1);
    BoolCollection skins;
    EXPECT_FALSE(skins.Get(0));  // a fresh collection never reads the store
    skins.Set(0, true);
    skins.Set(7, true);
    skins.Set(7, false);
    EXPECT_EQ(prefs().GetInt("c1"), 1);
    EXPECT_EQ(prefs().GetInt("c8", 5), 0);
    EXPECT_TRUE(skins.Get(0));
    EXPECT_FALSE(prefs().HasKey("c0"));
}

}  // namespace
