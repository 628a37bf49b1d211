// Sprites as content assets: the "sprite" kind and look-ups by content path.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/sprite/sprite.h"

namespace engine {

class AssetDatabase;

class SpriteAsset final : public Asset {
public:
    explicit SpriteAsset(std::shared_ptr<const Sprite> s) : Asset("sprite"), sprite(std::move(s)) {}
    std::shared_ptr<const Sprite> sprite;
};

// Teaches `database` the "sprite" JSON kind.
void RegisterSpriteAssetKind(AssetDatabase& database);

// Through the process database; null (with a warning) when no sprite is at the path.
std::shared_ptr<const Sprite> LoadSpriteAsset(const std::string& path);

}  // namespace engine
