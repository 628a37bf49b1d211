// Pixel facts of the fixture screenshots the frontend.screenshot test takes under a virtual
// display (it runs these tests with TIDELINE_SCREENSHOT_FILE set; alone, they skip).
//
// fixtures/Fixture/ScreenshotScene has the view tool's sky above, an orange lit crate in the
// middle, a navy panel near the bottom with "TIDELINE" in white on it, and at the top left a
// pink vector sprite: a triangle pointing up with a round hole cut in its lower part.
// fixtures/Fixture/SpriteScene has world sprites over a pool: a red ring lying on the water, a
// green disc turned to the camera above it, a navy timing indicator whose yellow level, a
// plain rectangle reaching below the frame, shows only inside the frame, and the same pink
// vector sprite turned to the camera between them.
// The race picture is a `screenshot` command's, a second into stage 1 (pool water, the overlay).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "frontend/png_writer.h"

namespace frontend {
namespace {

struct Rgb {
    int r, g, b;
};

class ScreenshotFacts : public ::testing::Test {
protected:
    void SetUp() override {
        const char* file = std::getenv("TIDELINE_SCREENSHOT_FILE");
        if (!file) GTEST_SKIP() << "run by the frontend.screenshot test";
        std::string error;
        ASSERT_TRUE(ReadPng(file, image, error)) << error;
        ASSERT_EQ(image.width, 540);
        ASSERT_EQ(image.height, 960);
    }
    // (x, y) as fractions of the picture from its top-left.
    Rgb At(float x, float y) const {
        const uint8_t* p = image.At(static_cast<int>(x * (image.width - 1)),
                                    static_cast<int>(y * (image.height - 1)));
        return {p[0], p[1], p[2]};
    }
    struct Region {
        int count = 0;
        int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;  // pixels from the top-left
        int Width() const { return maxX - minX + 1; }
        int Height() const { return maxY - minY + 1; }
    };
    static bool Near(const uint8_t* p, Rgb c) {
        return std::abs(p[0] - c.r) < 12 && std::abs(p[1] - c.g) < 12 && std::abs(p[2] - c.b) < 12;
    }
    // Every pixel of about this colour.
    Region Find(Rgb c) const {
        Region r;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!Near(image.At(x, y), c)) continue;
                ++r.count;
                r.minX = std::min(r.minX, x);
                r.maxX = std::max(r.maxX, x);
                r.minY = std::min(r.minY, y);
                r.maxY = std::max(r.maxY, y);
            }
        }
        return r;
    }
    // Pixels of about colour `c` in row `y` of `r`, at `fraction` of its height from its top.
    int RowCount(const Region& r, float fraction, Rgb c) const {
        const int y = r.minY + static_cast<int>(fraction * (r.Height() - 1));
        int n = 0;
        for (int x = r.minX; x <= r.maxX; ++x) n += Near(image.At(x, y), c) ? 1 : 0;
        return n;
    }
    // The fixtures' vector sprite, drawn in PINK: upright (narrow at the top, full width at the
    // bottom) with its hole, 0.675 of the way down on the middle line, showing what is behind.
    void ExpectTheUprightTriangleWithItsHole(const Region& triangle) const {
        ASSERT_GT(triangle.count, 1000) << "no vector sprite";
        EXPECT_NEAR(triangle.Width(), triangle.Height(), 4);
        EXPECT_LT(RowCount(triangle, 0.1f, PINK), triangle.Width() / 4);
        EXPECT_GT(RowCount(triangle, 0.95f, PINK), triangle.Width() * 3 / 4);
        const int middle = (triangle.minX + triangle.maxX) / 2;
        const auto at = [&](float fraction) {
            return image.At(middle, triangle.minY + static_cast<int>(fraction * triangle.Height()));
        };
        EXPECT_FALSE(Near(at(0.675f), PINK)) << "no hole cut in the vector sprite";
        EXPECT_TRUE(Near(at(0.45f), PINK));  // above the hole
        EXPECT_TRUE(Near(at(0.9f), PINK));   // below it
    }
    static constexpr Rgb PINK{0xff, 0x6a, 0xd2};
    RgbaImage image;
};

TEST_F(ScreenshotFacts, SkyAboveLitCrateInTheMiddleAndAPanelWithTextOverTheWorld) {
    // Sky near the top: a light blue across the whole width.
    for (float x : {0.05f, 0.5f, 0.95f}) {
        const Rgb sky = At(x, 0.03f);
        EXPECT_GT(sky.b, 180) << x;
        EXPECT_GT(sky.b, sky.r + 40) << x;
    }

    // The crate's face in the middle: orange, lit by the sun beyond the ambient light alone
    // (ambient 110/255 of the material's 240 red would give about 104).
    const Rgb crate = At(0.45f, 0.52f);
    EXPECT_GT(crate.r, 150);
    EXPECT_GT(crate.r, crate.g + 50);
    EXPECT_GT(crate.g, crate.b + 30);

    // The panel: navy where there is no letter, and white letters on it, above the world.
    const Rgb panel = At(0.15f, 0.9f);
    EXPECT_NEAR(panel.r, 0x1c, 6);
    EXPECT_NEAR(panel.g, 0x2a, 6);
    EXPECT_NEAR(panel.b, 0x66, 6);
    int white = 0;
    int navy = 0;
    for (int y = static_cast<int>(0.85f * image.height); y < static_cast<int>(0.93f * image.height);
         ++y) {
        for (int x = image.width / 5; x < image.width * 4 / 5; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
            if (std::abs(p[0] - 0x1c) < 8 && std::abs(p[2] - 0x66) < 8) ++navy;
        }
    }
    EXPECT_GT(white, 2000) << "no text on the panel";
    EXPECT_GT(navy, 2000) << "no panel behind the text";
}

TEST_F(ScreenshotFacts, AVectorSpriteOnTheCanvasIsDrawnUprightFromItsField) {
    const Region triangle = Find(PINK);
    ExpectTheUprightTriangleWithItsHole(triangle);
    // 300 canvas units from (60, 200) below the top-left corner: half that in pixels, the
    // triangle filling the middle 80 % of it.
    EXPECT_NEAR(triangle.minX, 30 + 15, 3);
    EXPECT_NEAR(triangle.maxY, 100 + 135, 3);
}

class SpriteScreenshotFacts : public ScreenshotFacts {
protected:
    static constexpr Rgb RED{0xe8, 0x33, 0x2a};
    static constexpr Rgb GREEN{0x2f, 0xbf, 0x4f};
    static constexpr Rgb NAVY{0x1c, 0x2a, 0x66};
    static constexpr Rgb YELLOW{0xff, 0xd2, 0x1f};
};

TEST_F(SpriteScreenshotFacts, ADiscFacesTheCameraAndARingLiesOnTheWater) {
    // The billboard disc is round on screen, though its object is turned away: a circle, not
    // an ellipse, and not a square.
    const Region disc = Find(GREEN);
    ASSERT_GT(disc.count, 1500) << "no billboard disc";
    EXPECT_NEAR(disc.Width(), disc.Height(), 3);
    EXPECT_NEAR(static_cast<float>(disc.count) / (disc.Width() * disc.Height()), 0.785f, 0.06f);

    // The flat ring is foreshortened by the view's slant, below the disc, with the water showing
    // through its hole.
    const Region ring = Find(RED);
    ASSERT_GT(ring.count, 1000) << "no ring on the water";
    EXPECT_GT(ring.Width(), 2 * ring.Height());
    EXPECT_GT(ring.minY, disc.maxY);
    const uint8_t* hole = image.At((ring.minX + ring.maxX) / 2, (ring.minY + ring.maxY) / 2);
    EXPECT_GT(hole[2], hole[0] + 80) << "the ring's hole is not water";
}

TEST_F(SpriteScreenshotFacts, TheIndicatorsLevelShowsOnlyInsideItsFrameAndOverIt) {
    const Region frame = Find(NAVY);
    const Region level = Find(YELLOW);
    ASSERT_GT(frame.count, 1500) << "no indicator frame";
    ASSERT_GT(level.count, 1000) << "no level in the indicator";
    // The level fills the frame's width, below the navy part and touching it.
    EXPECT_NEAR(level.minX, frame.minX, 2);
    EXPECT_NEAR(level.maxX, frame.maxX, 2);
    EXPECT_NEAR(level.minY, frame.maxY + 1, 2);
    // 0.8 of the frame's 2 units show; uncut, the level would reach 0.6 units further down.
    const float shown = static_cast<float>(level.Height()) / (level.maxY - frame.minY + 1);
    EXPECT_NEAR(shown, 0.4f, 0.03f);
    const int below = std::min(level.maxY + level.Height() / 2, image.height - 1);
    for (int y = level.maxY + 2; y <= below; ++y)
        for (int x = level.minX; x <= level.maxX; ++x)
            ASSERT_FALSE(Near(image.At(x, y), YELLOW))
                << "the level shows below its frame at " << x << ", " << y;
}

TEST_F(SpriteScreenshotFacts, AVectorSpriteInTheWorldIsDrawnUprightFromItsField) {
    ExpectTheUprightTriangleWithItsHole(Find(PINK));
}

// What a scripted race's screenshot command wrote is the drawn race, not a cleared or stale
// buffer: the pool's water fills the lower part of the picture, the overlay and the course add
// their many colours.
class RaceScreenshotFacts : public ScreenshotFacts {};

TEST_F(RaceScreenshotFacts, TheRaceIsDrawnWithItsWaterBelowAndManyColours) {
    int water = 0, total = 0;
    for (int y = static_cast<int>(0.6f * image.height); y < static_cast<int>(0.85f * image.height);
         ++y) {
        for (int x = 0; x < image.width; ++x, ++total) {
            const uint8_t* p = image.At(x, y);
            if (p[2] > p[0] + 40 && p[1] > p[0] + 20) ++water;
        }
    }
    EXPECT_GT(water, total / 2) << "no pool water under the camera";
    std::vector<bool> seen(1 << 15, false);
    int colours = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (!seen[key]) {
                seen[key] = true;
                ++colours;
            }
        }
    }
    EXPECT_GT(colours, 300) << "a flat picture, not a race";
}

}  // namespace
}  // namespace frontend
