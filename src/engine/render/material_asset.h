// Materials as content assets: the "material" kind and look-ups by content path.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/render/material.h"

namespace engine {

class AssetDatabase;

class MaterialAsset final : public Asset {
public:
    explicit MaterialAsset(std::shared_ptr<const Material> m)
        : Asset("material"), material(std::move(m)) {}
    std::shared_ptr<const Material> material;
};

// Teaches `database` the "material" JSON kind.
void RegisterRenderAssetKinds(AssetDatabase& database);

// Through the process database; null when no material is at the path.
std::shared_ptr<const Material> LoadMaterialAsset(const std::string& path);

}  // namespace engine
