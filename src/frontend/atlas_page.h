// One single-channel bitmap that fields are packed into on shelves, with the rows changed since
// it was last uploaded: the CPU side of an atlas texture. Fields are addressed in a page `width`
// texels wide whose rows run on to `maxRows`, but the page holds only the rows its fields reach
// so far (doubling from `firstRows` when a field needs more), so an atlas that draws a few dozen
// characters or icons holds and uploads a fraction of its reach.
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

    // `width`, `firstRows` and `maxRows` are powers of two, firstRows <= maxRows: a field's v
    // in the rows held is then its v in the page's reach times an exact power of two.
    // `fullWarning` is logged once, the first time a block finds no room.
    AtlasPage(int width, int firstRows, int maxRows, std::string fullWarning);

    int Width() const { return width_; }
    // Rows held: firstRows doubled as often as the fields needed, at most maxRows.
    int Rows() const { return rows_; }
    int MaxRows() const { return maxRows_; }
    // Finds room for a `width` × `height` block, growing the rows held when it lies below them;
    // false (warning once) when the page's reach is full.
    bool Place(int width, int height, int& x, int& y);
    // Copies `height` rows of `width` bytes (`pitch` bytes apart) to (x, y), row y first.
    void Write(int x, int y, int width, int height, const uint8_t* rows, std::ptrdiff_t pitch);

    // One byte per texel, Width() per row, Rows() rows, row 0 first.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Rows [first, last) written since the last call; first == last when nothing changed.
    std::pair<int, int> TakeDirtyRows();

private:
    int width_;
    int rows_;
    int maxRows_;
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
