// Resolution of a component's material slot.
#include "engine/render/material_slot.h"

#include "engine/platform/log.h"

namespace engine {

// Picks a material in a fixed order, assigned, then loaded by path, then the default, and
// remembers a failed load so that it warns once; a new path clears that memory but not the
// assigned material.
void MaterialSlot::SetPath(std::string materialPath) {
    path_ = std::move(materialPath);
    loaded_.reset();
    tried_ = false;
}

const std::shared_ptr<const Material>& MaterialSlot::ResolveShared() const {
    if (assigned_) return assigned_;
    if (!tried_ && !path_.empty()) {
        tried_ = true;
        loaded_ = LoadMaterial(path_);
        if (!loaded_) log::Warning("material \"" + path_ + "\" not found; drawing the default");
    }
    return loaded_ ? loaded_ : DefaultMaterial();
}

const Material& MaterialSlot::Resolve() const { return *ResolveShared(); }

}  // namespace engine
