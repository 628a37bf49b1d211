// The shape atlas: a vector sprite's field baked once into the page where its uv says, upright
// and at the sprite's aspect; other sprites have none, and a full page takes no more.
#include "frontend/shape_atlas.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(ShapeAtlasTest, AFullPageTakesNoNewSpritesAndKeepsItsFields) {
    ShapeAtlas atlas;
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    const ShapeField* field = nullptr;
    do {
        sprites.push_back(Vector("[64, 64]", R"([{"circle": [32, 32, 20]}])"));
        field = atlas.Field(*sprites.back());
    } while (field && sprites.size() < 100);
    EXPECT_EQ(field, nullptr) << "the page never filled";
    const int perRow = ShapeAtlas::SIZE / (ShapeAtlas::FIELD_TEXELS + AtlasPage::PADDING);
    EXPECT_EQ(sprites.size(), static_cast<size_t>(perRow * perRow + 1));
    EXPECT_EQ(atlas.Field(*sprites.back()), nullptr);  // still refused when asked again
    const ShapeField* front = atlas.Field(*sprites.front());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(TexelAt(atlas, *front, {64, 64}, {32, 32}), 255);  // not written over
}

}  // namespace
}  // namespace frontend
