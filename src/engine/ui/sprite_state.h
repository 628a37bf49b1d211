// The sprites a widget's image swaps to in its highlighted, pressed and disabled states.
#pragma once

#include <string>

#include "engine/scene/field_codec.h"

namespace engine {

// Paths are asset paths (empty: keep the image's own sprite). The widget loads the sprites
// itself, and again after a path changes, so they may be set at any time. Touch screens have
// no hover, so `highlighted` is carried but not shown.
struct SpriteState {
    std::string highlighted;
    std::string pressed;
    std::string disabled;
};

// In templates: {"highlighted": path, "pressed": path, "disabled": path}, each optional.
template <>
struct FieldCodec<SpriteState> {
    static constexpr const char* TYPE = "spriteState";
    static Json Save(const SpriteState& s, const FieldSaveContext&);
    static bool Load(SpriteState& s, const Json& j, FieldLoadContext& ctx);
};

}  // namespace engine
