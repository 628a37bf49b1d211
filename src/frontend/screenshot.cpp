// glReadPixels and a row flip (GL's first row is the bottom one).
#include "frontend/screenshot.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace frontend {

// Copies GL's back buffer into an image whose rows run from the top, and saves it through
// WritePng. A width or height of zero or less gives an empty image without touching GL, and
// WritePng then refuses it.
RgbaImage ReadFramebuffer(int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.pixels.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // At a height of 960, image row 0 comes from GL row 959 and row 959 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    return WritePng(file, ReadFramebuffer(width, height), error);
}

}  // namespace frontend
