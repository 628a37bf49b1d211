// Texts in the world sit on their object by their anchor and follow its placement.
#include "frontend/world_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "frontend/font_locator.h"
#include "frontend/text_atlas.h"

namespace frontend {
namespace {

using engine::TextMesh;

// Turns a TextMesh into glyph vertices with AppendWorldText and judges its placement by their
// bounding box. The box starts inside out, so the first vertex sets both ends of each range; with
// no vertices it stays inside out. The test needs an installed font and is skipped without one.
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, z = 0;
};

Extent Measure(const std::vector<GlyphVertex>& v) {
    Extent e;
    for (const GlyphVertex& g : v) {
        e.minX = std::min(e.minX, g.position[0]);
        e.maxX = std::max(e.maxX, g.position[0]);
        e.minY = std::min(e.minY, g.position[1]);
        e.maxY = std::max(e.maxY, g.position[1]);
        // Keeps the last vertex's depth, which is enough here because the board is not rotated.
        e.z = g.position[2];
    }
    return e;
}

TEST(WorldText, AnchorsTheBlockOnTheObjectAndFollowsIt) {
    const auto font = FindFontFile(UI_FONT_FAMILY, false);
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::string error;
    auto atlas = TextAtlas::Open(*font, std::nullopt, error);
    ASSERT_TRUE(atlas) << error;

    engine::World world;
    engine::GameObject* board = world.scene.CreateObject("Board");
    board->transform.SetPosition({5, 2, 7});
    auto* text = board->AddComponent<TextMesh>();
    text->text = "88";
    // Builds the vertices anew from the current matrix and text fields, so later changes to anchor
    // and size show up in the next call.
    const auto draw = [&] {
        std::vector<GlyphVertex> v;
        AppendWorldText({board->transform.LocalToWorldMatrix(), 0.0f, text}, *atlas, v);
        return v;
    };

    // No anchor has been set yet, so this measures the default one.
    Extent centred = Measure(draw());
    EXPECT_NEAR((centred.minX + centred.maxX) * 0.5f, 5.0f, 0.1f);
    EXPECT_NEAR((centred.minY + centred.maxY) * 0.5f, 2.0f, 0.25f);
    EXPECT_FLOAT_EQ(centred.z, 7.0f);

    text->anchor = TextMesh::Anchor::LOWER_LEFT;
    const Extent lowerLeft = Measure(draw());
    EXPECT_NEAR(lowerLeft.minX, 5.0f, 0.2f);
    EXPECT_GT(lowerLeft.minY, 1.9f);

    text->characterSize = 2.0f;  // twice the line height, twice the glyphs
    const Extent bigger = Measure(draw());
    // Width does not depend on where the anchor puts the block, so it shows the scaling alone.
    EXPECT_NEAR(bigger.maxX - bigger.minX, (lowerLeft.maxX - lowerLeft.minX) * 2.0f, 0.2f);
}

}  // namespace
}  // namespace frontend
