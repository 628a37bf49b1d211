// Glyphs of the UI font rendered by FreeType as signed-distance fields into one texture-sized
// bitmap, so text of any size draws sharp from a single atlas. Glyphs are added on first use,
// and the page holds only the rows they reach (the game's few dozen characters take a tenth).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "frontend/atlas_page.h"

namespace frontend {

// Sizes in em (1 = the font size); y up from the baseline.
struct GlyphInfo {
    bool visible = false;  // false for spaces and glyphs that did not fit
    float advance = 0.0f;
    engine::Vec2 offset{0.0f};  // the quad's lower-left corner from the pen on the baseline
    engine::Vec2 size{0.0f};
    engine::Vec2 uvLowerLeft{0.0f};
    engine::Vec2 uvUpperRight{0.0f};
};

class TextAtlas {
public:
    static constexpr int SIZE = 1024;       // pixels along each side of the page's reach
    static constexpr int FIRST_ROWS = 128;  // rows held before a glyph needs more
    static constexpr int PIXELS_PER_EM = 40;
    static constexpr int SPREAD = 6;  // pixels of distance field around each outline

    // The regular face is needed; without a bold one bold text uses the regular face. Null with
    // `error` set when FreeType cannot open the regular face.
    static std::unique_ptr<TextAtlas> Open(const std::filesystem::path& regular,
                                           const std::optional<std::filesystem::path>& bold,
                                           std::string& error);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    const GlyphInfo& Glyph(char32_t codepoint, bool bold);
    float LineHeight() const { return lineHeight_; }  // baseline to baseline
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }  // below the baseline, positive
    bool HasBold() const { return faces_[1] != nullptr; }

    // One byte per pixel, SIZE per row, Page().Rows() rows, row 0 first; a glyph's top row has
    // the smaller row number.
    const std::vector<uint8_t>& Pixels() const { return page_.Pixels(); }
    AtlasPage& Page() { return page_; }

private:
    TextAtlas() = default;
    GlyphInfo Render(char32_t codepoint, int face);

    struct FreeType;
    std::unique_ptr<FreeType> ft_;
    void* faces_[2] = {nullptr, nullptr};  // FT_Face, regular and bold
    float lineHeight_ = 1.2f;
    float ascender_ = 0.9f;
    float descender_ = 0.25f;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    AtlasPage page_{SIZE, FIRST_ROWS, SIZE, "The glyph atlas is full; further characters are not drawn"};
};

// Decodes UTF-8, with U+FFFD for each malformed byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace frontend
