// Sprite look-ups that follow a changing path.
#include "engine/ui/sprite_lookup.h"

#include "engine/sprite/sprite_asset.h"

namespace engine {

const Sprite* SpriteLookup::For(const std::string& path) {
    if (!loaded_ || path != path_) {
        path_ = path;
        sprite_ = path.empty() ? nullptr : LoadSpriteAsset(path);
        loaded_ = true;
    }
    return sprite_.get();
}

}  // namespace engine
