// A sprite standing in the world (the timing indicator, landing markers): a flat or
// camera-facing quad of one sprite asset and colour, sized in world units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

struct Sprite;

// Template values are the numbers: FLAT 0, BILLBOARD 1.
enum class SpriteFacing {
    // In its object's xy plane, its front towards the object's -z (as a TextMesh reads).
    FLAT,
    // Turned to the camera's own orientation about the object's origin. The sprites and masks
    // beneath it turn with it, as one rigid piece; its object's rotation is ignored.
    BILLBOARD,
};

// The sprite's quad spans `size` in its object's xy plane, with `pivot` on the object's origin;
// the object's scale scales it. Sprites draw see-through after the opaque meshes; a sprite and
// the sprites beneath it in the hierarchy draw as one piece (see RenderList::sprites), and a
// SpriteMask on the sprite's object or above it cuts it to the mask's box.
class SpriteRenderer : public Component {
    TL_COMPONENT(SpriteRenderer)
public:
    // The sprite's asset path ("sprite" in templates); empty draws a plain rectangle.
    std::string spritePath;
    // The parsed asset for spritePath, set by whoever loads assets; may be null.
    std::shared_ptr<const Sprite> sprite;
    Color color;
    Vec2 size{1.0f, 1.0f};   // world units at scale 1
    Vec2 pivot{0.5f, 0.5f};  // 0..1 across the size: (0, 0) the lower left corner
    SpriteFacing facing = SpriteFacing::FLAT;
    // Inside one piece, higher orders draw later (over lower ones); ties keep hierarchy order.
    int sortingOrder = 0;

    // Resolves spritePath through the asset database when no sprite was set.
    void Awake() override;

    void SetSprite(std::string path, std::shared_ptr<const Sprite> loaded) {
        spritePath = std::move(path);
        sprite = std::move(loaded);
    }

    // The quad in the object's xy plane, before its scale.
    Vec2 QuadMin() const { return -pivot * size; }
    Vec2 QuadMax() const { return (Vec2(1.0f) - pivot) * size; }

    static void Reflect(TypeBuilder<SpriteRenderer>& t) {
        t.Field("sprite", &SpriteRenderer::spritePath)
            .Field("color", &SpriteRenderer::color)
            .Field("size", &SpriteRenderer::size)
            .Field("pivot", &SpriteRenderer::pivot)
            .Field("facing", &SpriteRenderer::facing)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    }
};

}  // namespace engine
