// The sprite asset kind.
#include "engine/sprite/sprite_asset.h"

#include "engine/assets/asset_database.h"
#include "engine/platform/log.h"

namespace engine {

void RegisterSpriteAssetKind(AssetDatabase& database) {
    database.RegisterJsonKind(
        "sprite", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto sprite = ParseSprite(doc, error);
            // A null result passes on as null, with the error already set by ParseSprite.
            return sprite ? std::make_shared<SpriteAsset>(std::move(sprite)) : nullptr;
        });
}

std::shared_ptr<const Sprite> LoadSpriteAsset(const std::string& path) {
    auto asset = Assets().Load<SpriteAsset>(path);
    if (!asset) log::Warning("No sprite at " + path + "; drawing a plain rectangle");
    // The caller shares ownership of the sprite itself, so it outlives this function's hold on the
    // asset.
    return asset ? asset->sprite : nullptr;
}

}  // namespace engine
