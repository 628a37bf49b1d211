// Line breaking and glyph placement.
#include "frontend/text_layout.h"

#include <algorithm>

#include "frontend/text_atlas.h"

namespace frontend {

namespace {

// Turns a string into placed glyph quads in two passes: BreakLines splits the text into index
// ranges with measured widths, then LayOutText moves a pen along each range and emits a quad for
// every visible glyph. Both passes read advances from the same atlas with the same style, so
// measured and placed widths agree. The ranges index the caller's text, and measuring already asks
// the atlas for glyphs, so it can add them.
struct Line {
    size_t begin = 0;
    size_t end = 0;  // exclusive, trailing spaces excluded
    float width = 0.0f;
};

float Advance(TextAtlas& atlas, char32_t c, const TextStyle& style) {
    return atlas.Glyph(c, style.bold).advance * style.size;
}

float WidthOf(TextAtlas& atlas, std::u32string_view text, size_t begin, size_t end,
              const TextStyle& style) {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) width += Advance(atlas, text[i], style);
    return width;
}

// A wrapped paragraph whose last line is one word left alone: the word before it comes down
// too when the two fit the width, so no line ends a paragraph on a single word.
void KeepLastWordCompany(TextAtlas& atlas, std::u32string_view text, const TextStyle& style,
                         std::vector<Line>& lines, size_t paragraphFirst) {
    // paragraphFirst is the index of the paragraph's first line, so an unwrapped paragraph stays
    // as it is and no word moves across a newline.
    if (lines.size() < paragraphFirst + 2) return;
    Line& last = lines.back();
    Line& before = lines[lines.size() - 2];
    const std::u32string_view lastLine = text.substr(last.begin, last.end - last.begin);
    if (lastLine.find(U' ') != std::u32string_view::npos) return;
    const size_t space = text.substr(before.begin, before.end - before.begin).rfind(U' ');
    if (space == std::u32string_view::npos || space == 0) return;
    size_t keptEnd = before.begin + space;
    while (keptEnd > before.begin && text[keptEnd - 1] == U' ') --keptEnd;
    // For "aa bb" above "cc", the space is at 2, so the upper line keeps 0 to 2 and the last line
    // restarts at 3 as "bb cc".
    const size_t movedBegin = before.begin + space + 1;
    // Measured over the original text, so the space dropped at the old break counts again now that
    // it sits inside the line.
    const float moved = WidthOf(atlas, text, movedBegin, last.end, style);
    if (keptEnd == before.begin || moved > style.maxWidth) return;
    before.end = keptEnd;
    before.width = WidthOf(atlas, text, before.begin, keptEnd, style);
    last.begin = movedBegin;
    last.width = moved;
}

std::vector<Line> BreakLines(TextAtlas& atlas, std::u32string_view text, const TextStyle& style) {
    std::vector<Line> lines;
    size_t start = 0;
    // Start may equal the size: empty text still gives one empty line, and "a\n" gives a second,
    // empty one.
    while (start <= text.size()) {
        const size_t paragraphFirst = lines.size();
        size_t stop = text.find(U'\n', start);
        if (stop == std::u32string_view::npos) stop = text.size();
        // Within one paragraph, break after the last space that keeps the line in the width.
        size_t lineStart = start;
        float width = 0.0f;
        size_t lastSpace = std::u32string_view::npos;
        float widthAtSpace = 0.0f;
        for (size_t i = start; i < stop; ++i) {
            const float advance = Advance(atlas, text[i], style);
            if (text[i] == U' ') {
                lastSpace = i;
                // Taken before the space's own advance is added, so a line broken here is measured
                // without it.
                widthAtSpace = width;
            }
            // The i > lineStart test leaves at least one glyph on a line even when that glyph
            // alone is too wide; without it the break would add empty lines. Spaces may overhang
            // the width.
            if (style.maxWidth > 0 && width + advance > style.maxWidth && i > lineStart &&
                text[i] != U' ') {
                if (lastSpace != std::u32string_view::npos && lastSpace > lineStart) {
                    lines.push_back({lineStart, lastSpace, widthAtSpace});
                    lineStart = lastSpace + 1;
                    width = 0.0f;
                    // The part of the word already passed moves down and is measured again. With
                    // advances of 1 and a width of 5, "aaa bbb" breaks at i = 5: the first line
                    // has width 3, and the new one starts at 4 with width 1.
                    for (size_t k = lineStart; k < i; ++k) width += Advance(atlas, text[k], style);
                } else {
                    lines.push_back({lineStart, i, width});
                    lineStart = i;
                    width = 0.0f;
                }
                // The remembered space and its width belong to the line just closed.
                lastSpace = std::u32string_view::npos;
            }
            width += advance;
        }
        // Trailing spaces do not count towards alignment.
        size_t end = stop;
        while (end > lineStart && text[end - 1] == U' ') {
            --end;
            width -= Advance(atlas, U' ', style);
        }
        lines.push_back({lineStart, end, std::max(width, 0.0f)});
        if (style.maxWidth > 0) KeepLastWordCompany(atlas, text, style, lines, paragraphFirst);
        start = stop + 1;
    }
    return lines;
}

}  // namespace

TextLayout LayOutText(TextAtlas& atlas, std::u32string_view text, const TextStyle& style) {
    TextLayout layout;
    const std::vector<Line> lines = BreakLines(atlas, text, style);
    const float lineAdvance = atlas.LineHeight() * style.lineSpacing * style.size;
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Wrapped text aligns inside the full maxWidth, while the reported size still uses the widest
    // line.
    const float blockWidth = style.maxWidth > 0 ? std::max(style.maxWidth, 0.0f) : widest;

    float baseline = -atlas.Ascender() * style.size;
    for (const Line& line : lines) {
        // A line of width 4 in a block of 10, centred, starts at 3.
        float pen = (blockWidth - line.width) * style.alignX;
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = atlas.Glyph(text[i], style.bold);
            if (g.visible) {
                PlacedGlyph placed;
                placed.min = engine::Vec2(pen, baseline) + g.offset * style.size;
                placed.max = placed.min + g.size * style.size;
                placed.uvMin = g.uvLowerLeft;
                placed.uvMax = g.uvUpperRight;
                layout.glyphs.push_back(placed);
            }
            // Outside the visibility test, so spaces still move the pen.
            pen += g.advance * style.size;
        }
        baseline -= lineAdvance;
    }
    layout.lines = static_cast<int>(lines.size());
    // The first baseline lies one ascender below the top, so n lines need n - 1 steps plus one
    // ascender and descender.
    layout.size = {widest, (layout.lines - 1) * lineAdvance +
                               (atlas.Ascender() + atlas.Descender()) * style.size};
    return layout;
}

}  // namespace frontend
