// A picture whose pixels the game replaces while it shows (the frames of a video): the renderer
// uploads it again whenever its revision moved, and lets go of its copy once nothing draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class DynamicTexture {
public:
    DynamicTexture();
    DynamicTexture(const DynamicTexture&) = delete;
    DynamicTexture& operator=(const DynamicTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    // RGBA, 8 bits a channel, rows packed tightly with the top row first (the order decoders
    // hand pictures over in; the renderer turns it the right way up).
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Moves with every change, so a renderer uploads only what it has not seen.
    uint64_t Revision() const { return revision_; }
    // Unique for the process's lifetime: a renderer keys its copies by it, since an address can
    // come back for another texture once this one is gone.
    uint64_t Id() const { return id_; }

    // Takes `pixels` (width × height × 4 bytes) and hands the previous pixels back in it, so a
    // caller refilling the same size every frame allocates nothing. False, changing nothing,
    // when the sizes do not agree.
    bool Replace(int width, int height, std::vector<uint8_t>& pixels);
    // Drops the pixels and their storage; an empty texture draws nothing.
    void Clear();

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    uint64_t revision_ = 0;
    uint64_t id_ = 0;
};

}  // namespace engine
