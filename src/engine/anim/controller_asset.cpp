// The animation controller asset kind.
#include "engine/anim/controller_asset.h"

#include "engine/assets/asset_database.h"

namespace engine {

// Wraps parsed animator controllers as assets, so that they load and cache like other content.
// Registration must run on the process database before LoadControllerAsset, since until then a
// controller file has an unknown kind and yields null.
void RegisterAnimAssetKinds(AssetDatabase& database) {
    database.RegisterJsonKind(
        "controller", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto controller = ParseAnimatorController(doc, error);
            return controller ? std::make_shared<ControllerAsset>(std::move(controller)) : nullptr;
        });
}

std::shared_ptr<const AnimatorController> LoadControllerAsset(const std::string& path) {
    auto asset = Assets().Load<ControllerAsset>(path);
    return asset ? asset->controller : nullptr;
}

}  // namespace engine
