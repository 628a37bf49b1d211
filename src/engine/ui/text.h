// A line or block of text on the canvas (drawn by the renderer's font).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_alignment.h"

namespace engine {

class Text : public Component {
    TL_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 40.0f;  // canvas units
    Color color;
    UiAlignment alignment = UiAlignment::MIDDLE_CENTER;
    bool bold = false;
    // A rim of `outlineColor` round every letter, `outlineWidth` canvas units wide (a renderer
    // may cap it near a tenth of the font size); none while the colour is fully transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    // Labels usually sit on a button and must not take its hits.
    bool raycastTarget = false;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color)
            .Field("alignment", &Text::alignment)
            .Field("bold", &Text::bold)
            .Field("outlineColor", &Text::outlineColor)
            .Field("outlineWidth", &Text::outlineWidth)
            .Field("raycastTarget", &Text::raycastTarget);
    }
};

}  // namespace engine
