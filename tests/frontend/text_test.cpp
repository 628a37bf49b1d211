// Text from the system's UI font: UTF-8 decoding, the distance-field glyphs of the atlas, and
// line breaking and alignment of the layout, and outlined text as the glyph quads carry it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/world.h"
#include "frontend/font_locator.h"
#include "frontend/shader_library.h"
#include "frontend/text_atlas.h"
#include "frontend/text_layout.h"
#include "frontend/ui_geometry.h"

namespace frontend {
namespace {

TEST(DecodeUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string_view text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Lap 3", U"Lap 3"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x86\x92\xF0\x9F\x8F\x8A", U"\u2192\U0001F3CA"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // not a lead byte
        {"\xE2\x86", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontLocator, FindsTheUiFontAndNothingForAnUnknownFamily) {
    const auto regular = FindFontFile(UI_FONT_FAMILY, false);
    if (!regular) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_TRUE(std::filesystem::exists(*regular));
    const auto bold = FindFontFile(UI_FONT_FAMILY, true);
    ASSERT_TRUE(bold);
    EXPECT_NE(*bold, *regular);
    EXPECT_FALSE(FindFontFile("No Such Family Tideline", false));
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto regular = FindFontFile(UI_FONT_FAMILY, false);
        if (!regular) GTEST_SKIP() << "DejaVu Sans is not installed";
        std::string error;
        atlas = TextAtlas::Open(*regular, FindFontFile(UI_FONT_FAMILY, true), error);
        ASSERT_TRUE(atlas) << error;
    }
    // The distance value at a point of a glyph's quad, 0..1 from its lower-left corner.
    float Sample(const GlyphInfo& g, float u, float v) {
        const float x = g.uvLowerLeft.x + (g.uvUpperRight.x - g.uvLowerLeft.x) * u;
        const float y = g.uvLowerLeft.y + (g.uvUpperRight.y - g.uvLowerLeft.y) * v;
        const int px = static_cast<int>(x * TextAtlas::SIZE);
        const int py = static_cast<int>(y * TextAtlas::SIZE);
        return atlas->Pixels()[static_cast<size_t>(py) * TextAtlas::SIZE + px] / 255.0f;
    }
    std::unique_ptr<TextAtlas> atlas;
};

TEST_F(AtlasTest, GlyphsAreDistanceFieldsInsideTheirOutline) {
    const GlyphInfo& l = atlas->Glyph(U'l', false);
    ASSERT_TRUE(l.visible);
    // An 'l' is a vertical bar: inside at its middle, outside at the quad's side edges.
    EXPECT_GT(Sample(l, 0.5f, 0.5f), 0.55f);
    EXPECT_LT(Sample(l, 0.02f, 0.5f), 0.45f);
    // It rises from the baseline to about the ascender.
    EXPECT_NEAR(l.offset.y + l.size.y, 0.76f, 0.2f);
    EXPECT_GT(l.advance, 0.2f);

    const GlyphInfo& space = atlas->Glyph(U' ', false);
    EXPECT_FALSE(space.visible);
    EXPECT_GT(space.advance, 0.2f);
    // Bold is its own face, wider.
    EXPECT_GT(atlas->Glyph(U'm', true).advance, atlas->Glyph(U'm', false).advance);
    // The same glyph twice is one entry: nothing new to upload.
    atlas->Page().TakeDirtyRows();
    atlas->Glyph(U'l', false);
    const auto [first, last] = atlas->Page().TakeDirtyRows();
    EXPECT_EQ(first, last);
}

// The atlas holds only the rows its glyphs reach, doubling as more are needed; what a glyph
// already drawn reads (its coordinates in the full square, its pixels) never moves, and an empty
// row stays below every glyph inside the rows held, as it does in the full square.
TEST_F(AtlasTest, HoldsOnlyTheRowsItsGlyphsReachAndGrowsWithoutMovingThem) {
    EXPECT_EQ(atlas->Page().Rows(), TextAtlas::FIRST_ROWS);
    const GlyphInfo first = atlas->Glyph(U'l', false);
    const float inside = Sample(first, 0.5f, 0.5f);
    std::vector<GlyphInfo> all;
    for (const bool bold : {false, true})
        for (char32_t c = U'!'; c <= U'~'; ++c) all.push_back(atlas->Glyph(c, bold));
    const int rows = atlas->Page().Rows();
    EXPECT_GT(rows, TextAtlas::FIRST_ROWS);
    EXPECT_LE(rows, TextAtlas::SIZE);
    EXPECT_EQ(rows & (rows - 1), 0) << rows;  // a power of two
    EXPECT_EQ(atlas->Pixels().size(), static_cast<size_t>(TextAtlas::SIZE) * rows);
    const GlyphInfo& again = atlas->Glyph(U'l', false);
    EXPECT_EQ(again.uvLowerLeft, first.uvLowerLeft);
    EXPECT_EQ(again.uvUpperRight, first.uvUpperRight);
    EXPECT_EQ(Sample(again, 0.5f, 0.5f), inside);
    for (const GlyphInfo& g : all) {
        if (!g.visible) continue;
        EXPECT_LT(g.uvLowerLeft.y * TextAtlas::SIZE, rows);
    }
}

TEST_F(AtlasTest, LayoutBreaksLinesAndAlignsThem) {
    TextStyle style;
    style.size = 10.0f;
    const TextLayout one = LayOutText(*atlas, U"ab", style);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(one.glyphs.size(), 2u);
    EXPECT_LT(one.glyphs[0].max.x, one.glyphs[1].max.x);
    EXPECT_NEAR(one.size.y, (atlas->Ascender() + atlas->Descender()) * 10.0f, 1e-4);

    const TextLayout two = LayOutText(*atlas, U"ab\ncd", style);
    EXPECT_EQ(two.lines, 2);
    EXPECT_NEAR(two.glyphs[0].min.y - two.glyphs[2].min.y, atlas->LineHeight() * 10.0f, 0.5f);

    // Wrapping moves whole words; centred lines sit in the middle of the given width.
    style.maxWidth = LayOutText(*atlas, U"swim faster", style).size.x * 0.7f;
    style.alignX = 0.5f;
    const TextLayout wrapped = LayOutText(*atlas, U"swim faster", style);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_EQ(wrapped.glyphs.size(), 10u);
    const float swimRight = wrapped.glyphs[3].max.x;
    const float swimLeft = wrapped.glyphs[0].min.x;
    EXPECT_NEAR((swimLeft + swimRight) * 0.5f, style.maxWidth * 0.5f, 1.5f);
    EXPECT_LT(wrapped.glyphs[4].min.y, wrapped.glyphs[0].min.y);  // "faster" below

    // A word longer than the width is cut rather than overflowing forever.
    style.maxWidth = 12.0f;
    EXPECT_GT(LayOutText(*atlas, U"butterfly", style).lines, 1);
}

// A wrapped paragraph never ends on one word alone when the word before it can join it: the
// layout equals that of the same text with the breaks written in.
TEST_F(AtlasTest, WrappingGivesAParagraphsLastWordCompanyWhenThePairFits) {
    TextStyle style;
    style.size = 10.0f;
    style.alignX = 0.5f;
    const auto width = [&](std::u32string_view text) { return LayOutText(*atlas, text, style).size.x; };
    struct Case {
        const char* name;
        std::u32string text;
        float maxWidth;
        std::u32string expected;  // the same lines, broken by hand
    };
    const Case cases[] = {
        {"the pair comes down", U"Spend your gems in the skin shop",
         width(U"Spend your gems in the skin") + 1.0f, U"Spend your gems in the\nskin shop"},
        {"each paragraph on its own", U"EIGHT SWIMMERS\nSpend your gems in the skin shop",
         width(U"Spend your gems in the skin") + 1.0f,
         U"EIGHT SWIMMERS\nSpend your gems in the\nskin shop"},
        {"the pair would not fit", U"ready set goooooooooooo", width(U"goooooooooooo") + 1.0f,
         U"ready set\ngoooooooooooo"},
        {"a one-word line before it", U"swim faster", width(U"faster") + 1.0f, U"swim\nfaster"},
        {"a paragraph of one word", U"DUEL STAGES\nlater", width(U"DUEL STAGES") + 1.0f,
         U"DUEL STAGES\nlater"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style.maxWidth = c.maxWidth;
        const TextLayout wrapped = LayOutText(*atlas, c.text, style);
        const TextLayout expected = LayOutText(*atlas, c.expected, style);
        EXPECT_EQ(wrapped.lines, expected.lines);
        ASSERT_EQ(wrapped.glyphs.size(), expected.glyphs.size());
        for (size_t i = 0; i < wrapped.glyphs.size(); ++i) {
            EXPECT_NEAR(wrapped.glyphs[i].min.x, expected.glyphs[i].min.x, 1e-3) << i;
            EXPECT_NEAR(wrapped.glyphs[i].min.y, expected.glyphs[i].min.y, 1e-3) << i;
        }
        EXPECT_NEAR(wrapped.size.x, expected.size.x, 1e-3);
    }
}

TEST_F(AtlasTest, AnOutlineReachesTheGlyphsWithItsColourAndAWidthTheFieldCanDraw) {
    engine::World world;
    auto* text = world.scene.CreateObject("Word")->AddComponent<engine::Text>();
    text->text = "OK";
    text->fontSize = 100.0f;
    engine::UiDrawList list;
    list.scaleFactor = 1.0f;
    engine::UiDrawItem item;
    item.kind = engine::UiDrawKind::TEXT;
    item.text = text;
    item.rect = item.hitRect = {0, 0, 400, 200};
    item.clip = {0, 0, 1080, 1920};
    item.color = {1, 1, 1, 0.5f};  // the text faded half out
    list.items.push_back(item);
    const engine::Screen screen{1080, 1920};
    auto build = [&] {
        std::vector<UiVertex> out;
        AppendUiQuads(list, screen, {atlas.get()}, out);
        return out;
    };

    const std::vector<UiVertex> plain = build();
    ASSERT_EQ(plain.size(), 8u);  // a quad for each letter
    EXPECT_EQ(plain[0].shape[1], 0.0f);  // no outline: the shader draws the letters only
    EXPECT_EQ(UiFeaturesOf(plain), 0u);

    text->outlineColor = {0.1f, 0.2f, 0.3f, 1.0f};
    text->outlineWidth = 4.0f;  // canvas units: 1.6 atlas pixels at 40 per em
    const std::vector<UiVertex> outlined = build();
    ASSERT_EQ(outlined.size(), plain.size());
    EXPECT_NEAR(outlined[0].shape[1], 1.6f / (2.0f * TextAtlas::SPREAD), 1e-5);
    EXPECT_EQ(UiFeaturesOf(outlined), ui_feature::OUTLINES);  // the program draws the rim
    EXPECT_FLOAT_EQ(outlined[0].border[2], 0.3f);
    EXPECT_FLOAT_EQ(outlined[0].border[3], 0.5f);  // fades with the text

    // Wider than the distance field reaches: held inside it rather than cut off square.
    text->outlineWidth = 40.0f;
    EXPECT_LT(build()[0].shape[1], 0.5f);
    EXPECT_GT(build()[0].shape[1], 0.3f);

    // A transparent outline colour means none.
    text->outlineColor.a = 0.0f;
    EXPECT_EQ(build()[0].shape[1], 0.0f);
}

}  // namespace
}  // namespace frontend
