// A picture refilled every frame: sizes that do not agree change nothing, a refill of the same
// size reuses the storage it hands back, and a cleared picture lets go of its memory.
#include "engine/render/dynamic_texture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(DynamicTexture, ReplaceSwapsStorageRejectsWrongSizesAndClearFreesIt) {
    engine::DynamicTexture picture;
    std::vector<uint8_t> frame(2 * 3 * 4, 7);
    ASSERT_TRUE(picture.Replace(2, 3, frame));
    const uint64_t first = picture.Revision();
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_TRUE(frame.empty());  // the previous (empty) pixels came back

    // Two buffers go round: the one handed in is the one handed back a frame later.
    std::vector<uint8_t> next(2 * 3 * 4, 9);
    const uint8_t* shown = picture.Pixels().data();
    ASSERT_TRUE(picture.Replace(2, 3, next));
    EXPECT_EQ(next.data(), shown);
    EXPECT_EQ(picture.Pixels()[0], 9);
    EXPECT_GT(picture.Revision(), first);

    for (const auto& [w, h, bytes] : {std::tuple{2, 3, 23}, {0, 3, 0}, {3, 2, 25}, {-2, -3, 24}}) {
        std::vector<uint8_t> wrong(static_cast<size_t>(bytes), 1);
        const uint64_t before = picture.Revision();
        EXPECT_FALSE(picture.Replace(w, h, wrong)) << w << "x" << h << " " << bytes;
        EXPECT_EQ(wrong.size(), static_cast<size_t>(bytes));
        EXPECT_EQ(picture.Revision(), before);
        EXPECT_EQ(picture.Pixels()[0], 9);
    }

    picture.Clear();
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Pixels().capacity(), 0u);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_NE(engine::DynamicTexture().Id(), picture.Id());
}

}  // namespace
