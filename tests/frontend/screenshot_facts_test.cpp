// Pixel facts of the fixture screenshot the frontend.screenshot test takes under a virtual
// display (it runs this test with TIDELINE_SCREENSHOT_FILE set; alone, the test skips).
//
// The fixture (fixtures/Fixture/ScreenshotScene) has the view tool's sky above, an orange lit
// crate in the middle, and a navy panel near the bottom with "TIDELINE" in white on it.
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace frontend
