// libpng through its simplified API.
#include "frontend/png_writer.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace frontend {

// Moves 8-bit RGBA images between memory and PNG files with libpng's one-struct interface.
// WritePng refuses an image whose byte count differs from width x height x 4, since libpng is
// given just a pointer and would read past a short buffer. ReadPng goes the other way in two
// steps: the header gives the size, then the pixels are decoded into a buffer made to fit. Both
// return false with `error` set on failure.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the image has no pixels or the wrong number of them";
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a file.
    std::filesystem::path partial = file;
    // The suffix keeps the temporary file in the target's directory, as rename cannot cross file
    // systems.
    partial += ".partial";
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, partial.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "cannot write " + file.string() + ": " + png.message;
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = "cannot read " + file.string() + ": " + png.message;
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which works out the buffer's bytes from this format and the size.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = "cannot read " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace frontend
