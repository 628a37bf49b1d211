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
    // Labels usually sit on a button and must not take its hits.
    bool raycastTarget = false;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color)
            .Field("alignment", &Text::alignment)
            .Field("bold", &Text::bold)
            .Field("raycastTarget", &Text::raycastTarget);
    }
};

}  // namespace engine
