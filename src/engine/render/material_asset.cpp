// The material asset kind.
#include "engine/render/material_asset.h"

#include "engine/assets/asset_database.h"

namespace engine {

// Turns "material" JSON into an asset that wraps the parsed Material, and unwraps it again on
// look-up by path; a parse fault gives a null asset and leaves the reason in `error`.
void RegisterRenderAssetKinds(AssetDatabase& database) {
    database.RegisterJsonKind(
        "material", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto material = ParseMaterial(doc, error);
            return material ? std::make_shared<MaterialAsset>(std::move(material)) : nullptr;
        });
}

std::shared_ptr<const Material> LoadMaterialAsset(const std::string& path) {
    auto asset = Assets().Load<MaterialAsset>(path);
    return asset ? asset->material : nullptr;
}

}  // namespace engine
