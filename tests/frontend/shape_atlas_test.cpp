// The shape atlas: a vector sprite's field baked once into the page where its uv says, upright
// and at the sprite's aspect; other sprites have none; the page holds the rows its fields reach,
// growing without moving them, and a page grown to its reach takes no more.
#include "frontend/shape_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace frontend {
namespace {

std::shared_ptr<const engine::Sprite> Vector(const std::string& size, const std::string& parts) {
    std::string error;
    auto sprite = engine::ParseSprite(
        engine::Json::parse(R"({"kind": "sprite", "shape": "vector", "size": )" + size +
                            R"(, "parts": )" + parts + "}"),
        error);
    EXPECT_TRUE(sprite) << error;
    return sprite;
}

// The page's texel under sprite point `p` of a sprite of `size` placed at `field`.
uint8_t TexelAt(ShapeAtlas& atlas, const ShapeField& field, engine::Vec2 size, engine::Vec2 p) {
    const engine::Vec2 uv = field.uvMin + (field.uvMax - field.uvMin) * (p / size);
    const int x = static_cast<int>(uv.x * ShapeAtlas::SIZE);
    const int y = static_cast<int>(uv.y * ShapeAtlas::SIZE);
    return atlas.Page().Pixels()[static_cast<size_t>(y) * ShapeAtlas::SIZE + x];
}

TEST(ShapeAtlasTest, AFieldLiesWhereItsUvSaysUprightAndAtTheSpritesAspect) {
    ShapeAtlas atlas;
    // A 200 × 100 sprite with a square in its lower-left quarter.
    const auto sprite = Vector("[200, 100]", R"([{"rect": [0, 0, 100, 50]}])");
    const ShapeField* field = atlas.Field(*sprite);
    ASSERT_NE(field, nullptr);
    const engine::Vec2 extent =
        (field->uvMax - field->uvMin) * static_cast<float>(ShapeAtlas::SIZE);
    EXPECT_FLOAT_EQ(extent.x, ShapeAtlas::FIELD_TEXELS);
    EXPECT_FLOAT_EQ(extent.y, ShapeAtlas::FIELD_TEXELS / 2);
    EXPECT_FLOAT_EQ(field->spread, ShapeAtlas::SPREAD_TEXELS * 200.0f / ShapeAtlas::FIELD_TEXELS);
    const engine::Vec2 size(200, 100);
    EXPECT_EQ(TexelAt(atlas, *field, size, {40, 20}), 255);         // inside the square
    EXPECT_EQ(TexelAt(atlas, *field, size, {40, 80}), 0);           // above it
    EXPECT_EQ(TexelAt(atlas, *field, size, {160, 20}), 0);          // beside it
    EXPECT_NEAR(TexelAt(atlas, *field, size, {100, 20}), 128, 12);  // on its right side

    // Baked once: the same sprite again is the same field, nothing new to upload.
    atlas.Page().TakeDirtyRows();
    EXPECT_EQ(atlas.Field(*sprite), field);
    const auto [first, last] = atlas.Page().TakeDirtyRows();
    EXPECT_EQ(first, last);

    engine::Sprite circle;
    circle.shape = engine::SpriteShape::CIRCLE;
    EXPECT_EQ(atlas.Field(circle), nullptr);
}

// Icons at the game's size, more than the game draws: the page grows as they need, holding a
// power of two of rows with an empty row below every field, and what a field already baked
// reads (its uv, its texels) never moves.
TEST(ShapeAtlasTest, GrowsAsIconsAreAddedWithoutMovingTheFieldsBakedBefore) {
    engine::log::Capture log;
    ShapeAtlas atlas;
    EXPECT_EQ(atlas.Page().Rows(), ShapeAtlas::FIRST_ROWS);
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    std::vector<ShapeField> fields;
    // Square, wide and tall icons, as the UI's are, each with a disc at (32, 32).
    const engine::Vec2 sizes[] = {{64, 64}, {96, 64}, {64, 96}};
    for (int i = 0; i < 60; ++i) {
        const engine::Vec2 size = sizes[i % 3];
        sprites.push_back(Vector("[" + std::to_string(size.x) + ", " + std::to_string(size.y) + "]",
                                 R"([{"circle": [32, 32, 20]}])"));
        const ShapeField* field = atlas.Field(*sprites.back());
        ASSERT_NE(field, nullptr) << "icon " << i << " refused";
        fields.push_back(*field);
    }
    EXPECT_EQ(log.Count("shape atlas is full"), 0);
    const int rows = atlas.Page().Rows();
    EXPECT_GT(rows, ShapeAtlas::FIRST_ROWS);
    EXPECT_LE(rows, ShapeAtlas::MAX_ROWS);
    EXPECT_EQ(rows & (rows - 1), 0) << rows;
    EXPECT_EQ(atlas.Page().Pixels().size(), static_cast<size_t>(ShapeAtlas::SIZE) * rows);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const ShapeField* again = atlas.Field(*sprites[i]);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->uvMin, fields[i].uvMin) << i;
        EXPECT_EQ(again->uvMax, fields[i].uvMax) << i;
        EXPECT_LT(again->uvMax.y * ShapeAtlas::SIZE, rows) << i;  // an empty row below it
        EXPECT_EQ(TexelAt(atlas, *again, sizes[i % 3], {32, 32}), 255) << i;  // not written over
    }
}

TEST(ShapeAtlasTest, AFullPageTakesNoNewSpritesAndKeepsItsFields) {
    ShapeAtlas atlas;
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    const ShapeField* field = nullptr;
    do {
        sprites.push_back(Vector("[64, 64]", R"([{"circle": [32, 32, 20]}])"));
        field = atlas.Field(*sprites.back());
    } while (field && sprites.size() < 1000);
    EXPECT_EQ(field, nullptr) << "the page never filled";
    const int perShelf = ShapeAtlas::SIZE / (ShapeAtlas::FIELD_TEXELS + AtlasPage::PADDING);
    const int shelves = ShapeAtlas::MAX_ROWS / (ShapeAtlas::FIELD_TEXELS + AtlasPage::PADDING);
    EXPECT_EQ(sprites.size(), static_cast<size_t>(perShelf * shelves + 1));
    EXPECT_EQ(atlas.Page().Rows(), ShapeAtlas::MAX_ROWS);
    EXPECT_EQ(atlas.Field(*sprites.back()), nullptr);  // still refused when asked again
    const ShapeField* front = atlas.Field(*sprites.front());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(TexelAt(atlas, *front, {64, 64}, {32, 32}), 255);  // not written over
}

}  // namespace
}  // namespace frontend
