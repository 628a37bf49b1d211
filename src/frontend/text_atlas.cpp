// FreeType signed-distance rendering and shelf packing of the glyph atlas.
#include "frontend/text_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>

#include "engine/platform/log.h"

namespace frontend {

struct TextAtlas::FreeType {
    FT_Library library = nullptr;
    // Runs after the body of ~TextAtlas, which has released the faces by then; closing the library
    // first would leave them dangling.
    ~FreeType() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {
constexpr int PADDING = 1;  // empty pixels between glyphs so filtering never bleeds
}

std::unique_ptr<TextAtlas> TextAtlas::Open(const std::filesystem::path& regular,
                                           const std::optional<std::filesystem::path>& bold,
                                           std::string& error) {
    auto atlas = std::unique_ptr<TextAtlas>(new TextAtlas());
    atlas->ft_ = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&atlas->ft_->library) != 0) {
        error = "FreeType cannot start";
        return nullptr;
    }
    // Set before any glyph is rendered, for FreeType's outline renderer ("sdf") and its bitmap one
    // ("bsdf") alike, so distances have one range.
    FT_Int spread = SPREAD;
    FT_Property_Set(atlas->ft_->library, "sdf", "spread", &spread);
    FT_Property_Set(atlas->ft_->library, "bsdf", "spread", &spread);

    // A face goes into its slot only once its size is set; until then a failure frees it here, and
    // afterwards the destructor does.
    const auto open = [&](const std::filesystem::path& file, int slot) {
        FT_Face face = nullptr;
        if (FT_New_Face(atlas->ft_->library, file.c_str(), 0, &face) != 0) return false;
        if (FT_Set_Pixel_Sizes(face, 0, PIXELS_PER_EM) != 0) {
            FT_Done_Face(face);
            return false;
        }
        atlas->faces_[slot] = face;
        return true;
    };
    if (!open(regular, 0)) {
        error = "FreeType cannot read the font " + regular.string();
        return nullptr;
    }
    // A missing bold face is not an error: slot 1 stays null, and Glyph then picks the regular
    // face.
    if (bold && !open(*bold, 1))
        engine::log::Warning("FreeType cannot read the bold font " + bold->string() +
                             "; bold text uses the regular face");

    // Line metrics come from the regular face for both weights, in ems. FreeType's descender is
    // negative below the baseline, so it is negated: -200 of 1000 units becomes 0.2.
    const FT_Face face = static_cast<FT_Face>(atlas->faces_[0]);
    const float em = static_cast<float>(face->units_per_EM);
    atlas->ascender_ = face->ascender / em;
    atlas->descender_ = -face->descender / em;
    atlas->lineHeight_ = face->height / em;
    atlas->pixels_.assign(static_cast<size_t>(SIZE) * SIZE, 0);
    return atlas;
}

TextAtlas::~TextAtlas() {
    for (void* face : faces_)
        if (face) FT_Done_Face(static_cast<FT_Face>(face));
}

const GlyphInfo& TextAtlas::Glyph(char32_t codepoint, bool bold) {
    const int face = bold && faces_[1] ? 1 : 0;
    // The face sits above the 32 bits of the codepoint: 'A' is 0x41 in the regular face and
    // 0x100000041 in the bold one. Without a bold face both requests share one entry.
    const uint64_t key = (static_cast<uint64_t>(face) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Whatever Render returns is kept, including an invisible glyph after a failure, so no
    // character is rendered twice.
    return glyphs_.emplace(key, Render(codepoint, face)).first->second;
}

GlyphInfo TextAtlas::Render(char32_t codepoint, int faceIndex) {
    const FT_Face face = static_cast<FT_Face>(faces_[faceIndex]);
    GlyphInfo info;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // If the font lacks '?' too, index 0 loads its missing-glyph shape.
    if (index == 0) index = FT_Get_Char_Index(face, U'?');
    // Distance rendering starts from the outline, so embedded bitmaps are refused; without hinting
    // the outline is not fitted to this one pixel size.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return info;
    const FT_GlyphSlot slot = face->glyph;
    // FreeType advances are in 1/64 pixel: 1600 is 25 pixels, then divided into ems. It is set
    // before the exits below, so a space, or a glyph with no room, still moves the pen.
    info.advance = static_cast<float>(slot->advance.x) / 64.0f / PIXELS_PER_EM;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return info;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return info;

    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    int x = 0;
    int y = 0;
    if (width == 0 || height == 0 || !Place(width, height, x, y)) return info;
    for (int row = 0; row < height; ++row) {
        // Rows lie `pitch` bytes apart, which may exceed the width, so each is copied on its own.
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * SIZE + x], source,
                    static_cast<size_t>(width));
    }
    // The dirty rows are a half-open range, widened to cover each glyph added since the last
    // TakeDirtyRows.
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + height);

    constexpr float PX = 1.0f / PIXELS_PER_EM;
    info.visible = true;
    info.size = {width * PX, height * PX};
    // bitmap_top is the height of the top row above the baseline, so subtracting the height gives
    // the lower edge: a top of 30 and a height of 40 put it 10 pixels below.
    info.offset = {slot->bitmap_left * PX, (slot->bitmap_top - height) * PX};
    // Texel centres of the outermost rows and columns, so the quad edge samples the border.
    info.uvLowerLeft = {static_cast<float>(x) / SIZE, static_cast<float>(y + height) / SIZE};
    // Row y holds the glyph's top, so the upper corner has the smaller v.
    info.uvUpperRight = {static_cast<float>(x + width) / SIZE, static_cast<float>(y) / SIZE};
    return info;
}

// Fills a shelf from left to right and opens the next one below its tallest glyph. From an empty
// shelf, a glyph 30 wide gets x = 1 and moves shelfX_ to 31; the next gets x = 32, leaving column
// 31 empty.
bool TextAtlas::Place(int width, int height, int& x, int& y) {
    if (shelfX_ + width + PADDING > SIZE) {
        shelfY_ += shelfHeight_ + PADDING;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + PADDING > SIZE || width + PADDING > SIZE) {
        if (!fullReported_)
            engine::log::Warning("The glyph atlas is full; further characters are not drawn");
        // Warns once. Later calls still try, so a shorter glyph may fit where a tall one did not.
        fullReported_ = true;
        return false;
    }
    x = shelfX_ + PADDING;
    y = shelfY_ + PADDING;
    shelfX_ += width + PADDING;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

std::pair<int, int> TextAtlas::TakeDirtyRows() {
    if (dirtyFirst_ >= dirtyLast_) return {0, 0};
    const std::pair<int, int> rows{dirtyFirst_, dirtyLast_};
    // An empty range, first past last, lets the next glyph's min and max set both ends.
    dirtyFirst_ = SIZE;
    dirtyLast_ = 0;
    return rows;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one character, so this is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        char32_t cp = length == 1   ? byte
                      : length == 2 ? byte & 0x1F
                      : length == 3 ? byte & 0x0F
                                    : byte & 0x07;
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t MIN_OF_LENGTH[5] = {0, 0, 0x80, 0x800, 0x10000};
        // `ok` is tested first, so a length of 0 never reaches the comparison. C0 80 decodes to 0,
        // below the 0x80 that two bytes require, and is refused.
        ok = ok && cp >= MIN_OF_LENGTH[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(U'\uFFFD');
            // Skips just the bad byte, so decoding resumes at the next valid lead; a text cut off
            // after E2 82 gives two replacement characters.
            ++i;
        }
    }
    return out;
}

}  // namespace frontend
