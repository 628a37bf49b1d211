// One square single-channel bitmap that fields are packed into on shelves, with the rows changed
// since it was last uploaded: the CPU side of an atlas texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

class AtlasPage {
public:
    static constexpr int PADDING = 1;  // empty texels between fields so filtering never bleeds

    // `fullWarning` is logged once, the first time a block finds no room.
    AtlasPage(int size, std::string fullWarning);

    int Size() const { return size_; }
    // Finds room for a `width` × `height` block; false (warning once) when the page is full.
    bool Place(int width, int height, int& x, int& y);
    // Copies `height` rows of `width` bytes (`pitch` bytes apart) to (x, y), row y first.
    void Write(int x, int y, int width, int height, const uint8_t* rows, std::ptrdiff_t pitch);

    // One byte per texel, row 0 first.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Rows [first, last) written since the last call; first == last when nothing changed.
    std::pair<int, int> TakeDirtyRows();

private:
    int size_;
    std::string fullWarning_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int dirtyFirst_;
    int dirtyLast_ = 0;
    bool fullReported_ = false;
};

}  // namespace frontend
