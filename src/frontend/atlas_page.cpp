// Shelf packing, rows held on demand and dirty rows.
#include "frontend/atlas_page.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/log.h"

namespace frontend {

AtlasPage::AtlasPage(int width, int firstRows, int maxRows, std::string fullWarning)
    : width_(width),
      rows_(std::min(firstRows, maxRows)),
      maxRows_(maxRows),
      fullWarning_(std::move(fullWarning)),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(rows_), 0),
      dirtyFirst_(maxRows) {}

bool AtlasPage::Place(int width, int height, int& x, int& y) {
    if (shelfX_ + width + PADDING > width_) {
        shelfY_ += shelfHeight_ + PADDING;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + PADDING > maxRows_ || width + PADDING > width_) {
        if (!fullReported_) engine::log::Warning(fullWarning_);
        fullReported_ = true;
        return false;
    }
    x = shelfX_ + PADDING;
    y = shelfY_ + PADDING;
    // An empty row stays below every field inside the rows held, as it would below the rows
    // held, so a field's filtered edge reads the same texels whatever the page holds.
    const int before = rows_;
    while (rows_ < maxRows_ && y + height >= rows_) rows_ *= 2;
    if (rows_ != before) pixels_.resize(static_cast<size_t>(width_) * rows_, 0);
    shelfX_ += width + PADDING;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

void AtlasPage::Write(int x, int y, int width, int height, const uint8_t* rows,
                      std::ptrdiff_t pitch) {
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * width_ + x], rows + row * pitch,
                    static_cast<size_t>(width));
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + height);
}

std::pair<int, int> AtlasPage::TakeDirtyRows() {
    if (dirtyFirst_ >= dirtyLast_) return {0, 0};
    const std::pair<int, int> rows{dirtyFirst_, dirtyLast_};
    dirtyFirst_ = maxRows_;
    dirtyLast_ = 0;
    return rows;
}

}  // namespace frontend
