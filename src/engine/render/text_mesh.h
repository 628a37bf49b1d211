// Text standing in the world (a stage number board): what to write and how to place it; a
// renderer lays out the glyphs in the object's xy plane, facing along its -z.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class TextMesh : public Component {
    TL_COMPONENT(TextMesh)
public:
    // Which point of the text block sits on the object's origin.
    enum class Anchor {
        UPPER_LEFT = 0,
        UPPER_CENTER = 1,
        UPPER_RIGHT = 2,
        MIDDLE_LEFT = 3,
        MIDDLE_CENTER = 4,
        MIDDLE_RIGHT = 5,
        LOWER_LEFT = 6,
        LOWER_CENTER = 7,
        LOWER_RIGHT = 8,
    };
    // How lines of different widths line up inside the block.
    enum class Alignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

    static constexpr int DEFAULT_FONT_SIZE = 10;

    std::string text;
    float characterSize = 1.0f;
    int fontSize = 0;  // 0: DEFAULT_FONT_SIZE
    Color color;
    Anchor anchor = Anchor::MIDDLE_CENTER;
    Alignment alignment = Alignment::CENTER;
    float lineSpacing = 1.0f;

    static void Reflect(TypeBuilder<TextMesh>& t) {
        t.Field("text", &TextMesh::text)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("fontSize", &TextMesh::fontSize)
            .Field("color", &TextMesh::color)
            .Field("anchor", &TextMesh::anchor)
            .Field("alignment", &TextMesh::alignment)
            .Field("lineSpacing", &TextMesh::lineSpacing);
    }

    // Height of one line in the object's local units: characterSize at the default font size,
    // growing in proportion with fontSize.
    float LineHeight() const {
        const int size = fontSize > 0 ? fontSize : DEFAULT_FONT_SIZE;
        return characterSize * static_cast<float>(size) / DEFAULT_FONT_SIZE;
    }
    // The anchor as a fraction of the block: (0, 0) its lower left, (1, 1) its upper right.
    Vec2 AnchorPoint() const {
        const int a = static_cast<int>(anchor);
        return {static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};
    }
};

}  // namespace engine
