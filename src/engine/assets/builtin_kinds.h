// The engine's own asset kinds besides templates: materials, animation controllers, sprites
// and sound clips, each a thin asset around the module's own data.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/assets/asset.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"

namespace engine {

class AssetDatabase;

class MaterialAsset final : public Asset {
public:
    explicit MaterialAsset(std::shared_ptr<const Material> m)
        : Asset("material"), material(std::move(m)) {}
    std::shared_ptr<const Material> material;
};

class ControllerAsset final : public Asset {
public:
    explicit ControllerAsset(std::shared_ptr<const AnimatorController> c)
        : Asset("controller"), controller(std::move(c)) {}
    std::shared_ptr<const AnimatorController> controller;
};

class SpriteAsset final : public Asset {
public:
    explicit SpriteAsset(std::shared_ptr<const Sprite> s) : Asset("sprite"), sprite(std::move(s)) {}
    std::shared_ptr<const Sprite> sprite;
};

// Registers the kinds above with `database` (the process database does this itself).
void RegisterBuiltinKinds(AssetDatabase& database);

// Look-ups through the process database; null when nothing of that kind is at the path.
std::shared_ptr<const Material> LoadMaterialAsset(const std::string& path);
std::shared_ptr<const AnimatorController> LoadControllerAsset(const std::string& path);
std::shared_ptr<const Sprite> LoadSpriteAsset(const std::string& path);

}  // namespace engine
