// Booleans, doubles and the write-through flag collection over the preferences store.
#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "game/core/bool_collection.h"
#include "game/core/stored_value_ext.h"

namespace {

using Quarvel::StoredValueExt;

class StoredValuesTest : public ::testing::Test {
protected:
    void SetUp() override { previous = engine::SetPrefs(std::make_unique<engine::MemoryStore>()); }
    void TearDown() override { engine::SetPrefs(std::move(previous)); }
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
