// The random source: fixed sequences per seed, and ranges that stay in bounds and cover them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/random_source.h"

namespace engine {
namespace {

// Golden values from an independent reference of splitmix64-seeded xoshiro256**; they must
// never change, or saved replays and seeded races play out differently.
TEST(Random, SeedGivesTheReferenceSequence) {
    Random fromDefault;
    for (std::uint64_t expected : {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull,
                                   0x1a5f849d4933e6e0ull, 0x6aa594f1262d2d2cull})
        EXPECT_EQ(fromDefault.NextUint64(), expected);

    Random random(42);
    random.NextUint64();
    random.Seed(42);  // reseeding starts the sequence over
    for (std::uint64_t expected : {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull,
                                   0xae17533239e499a1ull, 0xecb8ad4703b360a1ull})
        EXPECT_EQ(random.NextUint64(), expected);

    random.Seed(12345);
    std::vector<int> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back(random.Range(-10, 10));
    EXPECT_EQ(drawn, (std::vector<int>{4, -8, 9, -10, 1, -10, -7, -5, -3, 8, 5, 0}));

    random.Seed(7);
    for (std::uint32_t steps : {11753722u, 4676669u, 14086611u, 16460088u})
        EXPECT_EQ(random.Value(), static_cast<float>(steps) / 16777215.0f);
}

TEST(Random, IntRangeEdges) {
    struct Case {
        int min, max;
    };
    Random random(1);
    for (Case c : {Case{5, 5}, Case{5, 3}, Case{-7, -8}})
        for (int i = 0; i < 10; ++i) EXPECT_EQ(random.Range(c.min, c.max), c.min);

    for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Range(-4, -3), -4);

    // The widest span must neither overflow nor stick to one half.
    int negatives = 0;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
        negatives += value < 0;
    }
    EXPECT_GT(negatives, 400);
    EXPECT_LT(negatives, 600);
}

TEST(Random, SmallRangeIsCoveredEvenly) {
    Random random(99);
    constexpr int DRAWS = 7000;
    int counts[7] = {};
    for (int i = 0; i < DRAWS; ++i) {
        const int value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++counts[value + 3];
    }
    for (int count : counts) {
        EXPECT_GT(count, DRAWS / 7 * 8 / 10);
        EXPECT_LT(count, DRAWS / 7 * 12 / 10);
    }
}

TEST(Random, FloatRangeReachesBothEndsAndStaysInside) {
    // Seeds found by search whose first draw is the lowest and the highest step of Value().
    constexpr std::uint64_t LOWEST_FIRST = 15115159;
    constexpr std::uint64_t HIGHEST_FIRST = 8280086;
    EXPECT_EQ(Random(LOWEST_FIRST).Value(), 0.0f);
    EXPECT_EQ(Random(HIGHEST_FIRST).Value(), 1.0f);
    EXPECT_EQ(Random(LOWEST_FIRST).Range(-2.5f, 7.1f), -2.5f);
    EXPECT_EQ(Random(HIGHEST_FIRST).Range(-2.5f, 7.1f), 7.1f);
    const float huge = std::numeric_limits<float>::max();
    EXPECT_EQ(Random(HIGHEST_FIRST).Range(-huge, huge), huge);

    Random random(3);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.Range(2.0f, -1.0f), 2.0f);
    EXPECT_EQ(random.Range(0.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);

    const float justAbove = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 1000; ++i) {
        const float tiny = random.Range(1.0f, justAbove);
        EXPECT_TRUE(tiny == 1.0f || tiny == justAbove);
        const float wide = random.Range(-huge, huge);
        EXPECT_TRUE(std::isfinite(wide));
        const float value = random.Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

}  // namespace
}  // namespace engine
