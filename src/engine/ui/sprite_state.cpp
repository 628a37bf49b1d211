// The sprites a widget's image swaps to by state, and how templates spell them.
#include "engine/ui/sprite_state.h"

namespace engine {

// Writes all three keys, empty paths included, which Load accepts back.
Json FieldCodec<SpriteState>::Save(const SpriteState& s, const FieldSaveContext&) {
    return {{"highlighted", s.highlighted}, {"pressed", s.pressed}, {"disabled", s.disabled}};
}

bool FieldCodec<SpriteState>::Load(SpriteState& s, const Json& j, FieldLoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of sprite paths"), false;
    // Filled aside, so s stays untouched when a later entry is rejected.
    SpriteState read;
    for (const auto& [key, value] : j.items()) {
        std::string* slot = key == "highlighted" ? &read.highlighted
                            : key == "pressed"   ? &read.pressed
                            : key == "disabled"  ? &read.disabled
                                                 : nullptr;
        if (!slot) return ctx.Error(key + ": expected highlighted, pressed or disabled"), false;
        if (!value.is_string()) return ctx.Error(key + ": expected a sprite path"), false;
        *slot = value.get<std::string>();
    }
    // Replaces all three paths: an object with only "pressed" leaves highlighted and disabled
    // empty, whatever s held before.
    s = std::move(read);
    return true;
}

}  // namespace engine
