// Animation controllers as content assets: the "controller" kind and look-ups by content path.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/assets/asset.h"

namespace engine {

class AssetDatabase;

class ControllerAsset final : public Asset {
public:
    explicit ControllerAsset(std::shared_ptr<const AnimatorController> c)
        : Asset("controller"), controller(std::move(c)) {}
    std::shared_ptr<const AnimatorController> controller;
};

// Teaches `database` the "controller" JSON kind.
void RegisterAnimAssetKinds(AssetDatabase& database);

// Through the process database; null when no controller is at the path.
std::shared_ptr<const AnimatorController> LoadControllerAsset(const std::string& path);

}  // namespace engine
