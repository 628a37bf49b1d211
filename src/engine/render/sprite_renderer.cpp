// A world sprite's asset resolution.
#include "engine/render/sprite_renderer.h"

#include "engine/sprite/sprite_asset.h"

TL_REGISTER_COMPONENT(engine::SpriteRenderer)

namespace engine {

void SpriteRenderer::Awake() {
    if (!sprite && !spritePath.empty()) sprite = LoadSpriteAsset(spritePath);
}

}  // namespace engine
