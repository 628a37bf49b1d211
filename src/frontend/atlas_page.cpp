// Shelf packing and dirty rows.
#include "frontend/atlas_page.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/log.h"

namespace frontend {

AtlasPage::AtlasPage(int size, std::string fullWarning)
    : size_(size),
      fullWarning_(std::move(fullWarning)),
      pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0),
      dirtyFirst_(size) {}

bool AtlasPage::Place(int width, int height, int& x, int& y) {
    if (shelfX_ + width + PADDING > size_) {
        shelfY_ += shelfHeight_ + PADDING;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + PADDING > size_ || width + PADDING > size_) {
        if (!fullReported_) engine::log::Warning(fullWarning_);
        fullReported_ = true;
        return false;
    }
    x = shelfX_ + PADDING;
    y = shelfY_ + PADDING;
    shelfX_ += width + PADDING;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

void AtlasPage::Write(int x, int y, int width, int height, const uint8_t* rows,
                      std::ptrdiff_t pitch) {
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * size_ + x], rows + row * pitch,
                    static_cast<size_t>(width));
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + height);
}

std::pair<int, int> AtlasPage::TakeDirtyRows() {
    if (dirtyFirst_ >= dirtyLast_) return {0, 0};
    const std::pair<int, int> rows{dirtyFirst_, dirtyLast_};
    dirtyFirst_ = size_;
    dirtyLast_ = 0;
    return rows;
}

}  // namespace frontend
