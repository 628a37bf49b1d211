// The picture just drawn, read back from GL as an image with its top row first.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/png_writer.h"

namespace frontend {

// Reads the back buffer (call after drawing, before the swap). Alpha is forced opaque: the
// picture on screen has none.
RgbaImage ReadFramebuffer(int width, int height);

// ReadFramebuffer, then WritePng.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace frontend
