// World sprites as quads for the sprite program: corners in the world, sprite units across the
// sprite, and a cut outline drawn as a fan of quads covering exactly what shows.
#include "frontend/sprite_geometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/sprite/sprite.h"
#include "frontend/shape_atlas.h"
#include "frontend/ui_geometry.h"

namespace frontend {
namespace {

using engine::Vec2;
using engine::Vec3;

Vec3 PositionOf(const SpriteVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec2 LocalOf(const SpriteVertex& v) { return {v.local[0], v.local[1]}; }

// Twice the area the quads cover, in sprite units (each quad is two triangles of a fan).
float TwiceArea(const std::vector<SpriteVertex>& quads) {
    const auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        const Vec2 u = b - a, w = c - a;
        return std::abs(u.x * w.y - u.y * w.x);
    };
    float sum = 0;
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
        const Vec2 a = LocalOf(quads[q]), b = LocalOf(quads[q + 1]), c = LocalOf(quads[q + 2]),
                   d = LocalOf(quads[q + 3]);
        sum += cross(a, b, c) + cross(a, c, d);
    }
    return sum;
}

class SpriteGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pill.shape = engine::SpriteShape::ROUNDED_RECT;
        pill.size = {40, 300};
        pill.cornerRadius = 20;
        draw.world = glm::translate(engine::Mat4(1.0f), Vec3(1, 2, 3));
        draw.min = {-0.2f, -1.5f};
        draw.max = {0.2f, 1.5f};
        draw.color = {1, 0.8f, 0.1f, 0.9f};
        draw.sprite = &pill;
    }
    std::vector<SpriteVertex> Build(const std::vector<Vec3>& clips = {}) {
        std::vector<SpriteVertex> out;
        AppendSprite(draw, clips, nullptr, outline, out);
        return out;
    }
    engine::Sprite pill;
    engine::SpriteDraw draw;
    std::vector<Vec2> outline;
};

TEST_F(SpriteGeometryTest, AnUncutSpriteIsOneQuadInTheWorldInSpriteUnits) {
    const std::vector<SpriteVertex> quad = Build();
    ASSERT_EQ(quad.size(), 4u);
    const Vec3 corners[4] = {{0.8f, 0.5f, 3}, {1.2f, 0.5f, 3}, {1.2f, 3.5f, 3}, {0.8f, 3.5f, 3}};
    const Vec2 locals[4] = {{0, 0}, {40, 0}, {40, 300}, {0, 300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(PositionOf(quad[i]), corners[i]), 0, 1e-5f) << i;
        EXPECT_NEAR(glm::distance(LocalOf(quad[i]), locals[i]), 0, 1e-3f) << i;
        EXPECT_EQ(quad[i].shape[0], static_cast<float>(UiShapeKind::ROUNDED_RECT));
        EXPECT_EQ(quad[i].shape[1], 20.0f);
        EXPECT_EQ(quad[i].size[0], 40.0f);
        EXPECT_EQ(quad[i].size[1], 300.0f);
        EXPECT_EQ(quad[i].color[3], 0.9f);
    }
    // Without a sprite, a plain rectangle in the quad's own units.
    draw.sprite = nullptr;
    const std::vector<SpriteVertex> plain = Build();
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0].shape[0], static_cast<float>(UiShapeKind::RECT));
    EXPECT_NEAR(plain[2].local[1], 3.0f, 1e-5f);
}

TEST_F(SpriteGeometryTest, ACutOutlineBecomesAFanCoveringExactlyWhatShows) {
    struct Case {
        const char* what;
        std::vector<Vec3> clips;  // a x + b y + c >= 0 shows
        size_t quads;
        float twiceArea;  // sprite units squared
    };
    // In sprite units the quad is 40 x 300; one plane unit is 100 sprite units.
    const std::vector<Case> cases = {
        {"lower half", {{0, -1, 0}}, 1, 40 * 150 * 2},
        // Cutting one corner off gives five corners: two quads, the second half empty.
        {"one corner", {{-1, -1, 1.6f}}, 2, 2 * (40 * 300 - 0.5f * 10 * 10)},
        // Two opposite corners off: six corners, two full quads.
        {"two corners", {{-1, -1, 1.6f}, {1, 1, 1.6f}}, 2, 2 * (40 * 300 - 100)},
        {"nothing left", {{0, 1, 2}, {0, -1, -2}}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<SpriteVertex> quads = Build(c.clips);
        EXPECT_EQ(quads.size(), c.quads * 4) << c.what;
        EXPECT_NEAR(TwiceArea(quads), c.twiceArea, 1.0f) << c.what;
        for (const SpriteVertex& v : quads) {
            EXPECT_GE(v.local[0], -1e-3f) << c.what;
            EXPECT_LE(v.local[0], 40 + 1e-3f) << c.what;
        }
    }
}

TEST_F(SpriteGeometryTest, AVectorSpriteCarriesItsFieldAndNeedsAShapeAtlas) {
    std::string error;
    const auto mark = engine::ParseSprite(
        engine::Json::parse(R"({"kind": "sprite", "shape": "vector", "size": [40, 300],
            "parts": [{"line": [[20, 20], [20, 280]], "stroke": 10}]})"),
        error);
    ASSERT_TRUE(mark) << error;
    draw.sprite = mark.get();
    EXPECT_TRUE(Build().empty());

    ShapeAtlas shapes;
    std::vector<SpriteVertex> quad;
    AppendSprite(draw, {}, &shapes, outline, quad);
    ASSERT_EQ(quad.size(), 4u);
    const ShapeField* field = shapes.Field(*mark);
    ASSERT_NE(field, nullptr);
    for (const SpriteVertex& v : quad) {
        EXPECT_EQ(v.shape[0], static_cast<float>(UiShapeKind::VECTOR));
        EXPECT_EQ(v.shape[1], field->spread);
        EXPECT_EQ(v.region[0], field->uvMin.x);
        EXPECT_EQ(v.region[1], field->uvMin.y);
        EXPECT_EQ(v.region[2], field->uvMax.x);
        EXPECT_EQ(v.region[3], field->uvMax.y);
    }
}

TEST_F(SpriteGeometryTest, AFullyTransparentSpriteAddsNothing) {
    draw.color.a = 0;
    EXPECT_TRUE(Build().empty());
}

}  // namespace
}  // namespace frontend
