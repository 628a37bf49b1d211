// A coloured rectangle or sprite on the canvas.
#include "engine/ui/image.h"

#include "engine/sprite/sprite_asset.h"

// Keeps the loaded sprite in step with spritePath and fits the picture into its rect. loadedPath_
// remembers which path was handled last, so CurrentSprite loads again only after spritePath
// changes.
TL_REGISTER_COMPONENT(engine::Image)

namespace engine {

void Image::Awake() {
    if (!sprite && !spritePath.empty()) sprite = LoadSpriteAsset(spritePath);
    // Recorded even when a sprite was already set, or CurrentSprite would replace that sprite with
    // a load.
    loadedPath_ = spritePath;
}

void Image::SetSprite(std::string path) {
    spritePath = std::move(path);
    CurrentSprite();
}

const Sprite* Image::CurrentSprite() {
    if (spritePath != loadedPath_) {
        loadedPath_ = spritePath;
        sprite = spritePath.empty() ? nullptr : LoadSpriteAsset(spritePath);
    }
    return sprite.get();
}

UiRect Image::DrawRect(const UiRect& rect) const {
    const DynamicTexture* picture = CurrentTexture();
    if (!preserveAspect || (!sprite && !picture) || type == ImageType::SLICED ||
        rect.height <= 0.0f)
        return rect;
    const float aspect = picture ? static_cast<float>(picture->Width()) / picture->Height()
                                 : sprite->Aspect();
    Vec2 size = rect.Size();
    // A 200 by 100 rect with aspect 1 is too wide, so it becomes 100 by 100.
    if (rect.width / rect.height > aspect)
        size.x = rect.height * aspect;
    else
        size.y = rect.width / aspect;
    const Vec2 min = rect.Center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

}  // namespace engine
