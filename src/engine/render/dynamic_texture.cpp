// Pixels replaced in place, with a revision for the renderer.
#include "engine/render/dynamic_texture.h"

#include <atomic>

namespace engine {

namespace {
// Only uniqueness matters, so relaxed ordering is enough.
std::atomic<uint64_t> nextId{1};
}

DynamicTexture::DynamicTexture() : id_(nextId.fetch_add(1, std::memory_order_relaxed)) {}

bool DynamicTexture::Replace(int width, int height, std::vector<uint8_t>& pixels) {
    // Signs are tested first because a negative size would turn huge when cast to size_t.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    ++revision_;
    return true;
}

void DynamicTexture::Clear() {
    // Swapping with a temporary frees the storage, whereas clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    width_ = 0;
    height_ = 0;
    ++revision_;
}

}  // namespace engine
