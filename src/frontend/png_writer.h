// Writes and reads 8-bit RGBA PNG files (screenshots and the tests that look at them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// Rows top to bottom, four bytes per pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// False, with `error` saying why, when the image is malformed or the file cannot be written;
// no partial file is left behind.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// Any PNG the library reads, converted to 8-bit RGBA.
bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error);

}  // namespace frontend
