// A coloured rectangle or sprite on the canvas; the usual pointer target of a widget.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/dynamic_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Template values are the numbers: SIMPLE 0, SLICED 1, FILLED 2.
enum class ImageType { SIMPLE, SLICED, FILLED };
// HORIZONTAL 0, VERTICAL 1, RADIAL_360 2.
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };

class Image : public Component {
    TL_COMPONENT(Image)
public:
    Color color;
    // The sprite's asset path ("sprite" in templates); empty draws a plain rectangle. It may
    // change at any time: the image loads the sprite it names before it next draws.
    std::string spritePath;
    // The parsed asset for spritePath; may be null. Set it together with the path through
    // SetSprite (or alone, with no path, for a sprite that is no asset).
    std::shared_ptr<const Sprite> sprite;
    bool raycastTarget = true;
    // SLICED keeps the sprite's border unstretched; FILLED shows fillAmount of it.
    ImageType type = ImageType::SIMPLE;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    float fillAmount = 1.0f;  // 0..1
    // Where the fill starts. HORIZONTAL: 0 left, 1 right. VERTICAL: 0 bottom, 1 top.
    // RADIAL_360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // RADIAL_360
    // Draws the sprite at its own aspect, as large as fits and centred in the rect.
    bool preserveAspect = false;
    // Pixels the game replaces while they show (a video), drawn over the rect in place of the
    // sprite's fill and tinted by `color`; the sprite still gives the outline. Nothing is drawn
    // while it is empty. Set at run time only, never by a template.
    std::shared_ptr<const DynamicTexture> texture;

    // Resolves spritePath through the asset database when no sprite was set.
    void Awake() override;

    // Shows the sprite asset at `path` (loaded now; empty: a plain rectangle).
    void SetSprite(std::string path);
    // Shows `loaded` as the sprite of `path`, loading nothing.
    void SetSprite(std::string path, std::shared_ptr<const Sprite> loaded) {
        spritePath = std::move(path);
        sprite = std::move(loaded);
        loadedPath_ = spritePath;
    }
    // The sprite to draw, after loading spritePath when it changed since the sprite was set.
    const Sprite* CurrentSprite();

    // The texture to draw, or null when there is none or it holds no pixels.
    const DynamicTexture* CurrentTexture() const {
        return texture && !texture->Empty() ? texture.get() : nullptr;
    }

    // The part of `rect` the image covers (smaller than it only when it keeps its aspect: the
    // texture's, else the sprite's).
    UiRect DrawRect(const UiRect& rect) const;

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("color", &Image::color)
            .Field("sprite", &Image::spritePath)
            .Field("raycastTarget", &Image::raycastTarget)
            .Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("preserveAspect", &Image::preserveAspect);
    }

private:
    std::string loadedPath_;  // the spritePath that `sprite` belongs to
};

}  // namespace engine
