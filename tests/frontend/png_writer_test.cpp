// PNG files round-trip exactly; bad input leaves no file behind.
#include "frontend/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the system's temporary one and removes it afterwards. The
// test's name is part of the folder's, so tests running side by side do not delete each other's
// files.
class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tideline_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PngWriterTest, WritesRowsTopFirstAndReadsThemBack) {
    RgbaImage image{3, 2, {}};
    for (int i = 0; i < 3 * 2; ++i) {
        // Values run 0, 40, ... 200, so they fit a byte and no two pixels match; swapped rows or
        // columns would show.
        const auto v = static_cast<uint8_t>(i * 40);
        image.pixels.insert(image.pixels.end(), {v, static_cast<uint8_t>(255 - v), 7, 255});
    }
    std::string error;
    ASSERT_TRUE(WritePng(dir / "a.png", image, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(dir / "a.png", back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    // Pixel (2, 1) has index 1 * 3 + 2 = 5, and 5 * 40 = 200.
    EXPECT_EQ(back.At(2, 1)[0], 200);  // the last pixel of the bottom row
    EXPECT_FALSE(fs::exists(dir / "a.png.partial"));
}

TEST_F(PngWriterTest, RefusesMalformedImagesAndUnwritablePlaces) {
    std::string error;
    EXPECT_FALSE(WritePng(dir / "empty.png", RgbaImage{}, error));
    // 2 × 2 pixels of four bytes need 16; only 5 are given.
    EXPECT_FALSE(WritePng(dir / "short.png", RgbaImage{2, 2, std::vector<uint8_t>(5)}, error));
    EXPECT_FALSE(fs::exists(dir / "short.png"));

    // Cleared so that the file name looked for below can only come from this failure.
    error.clear();
    const fs::path nowhere = dir / "no" / "such" / "folder" / "b.png";
    EXPECT_FALSE(WritePng(nowhere, RgbaImage{1, 1, {1, 2, 3, 4}}, error));
    EXPECT_NE(error.find("b.png"), std::string::npos) << error;

    RgbaImage image;
    EXPECT_FALSE(ReadPng(dir / "missing.png", image, error));
}

}  // namespace
}  // namespace frontend
