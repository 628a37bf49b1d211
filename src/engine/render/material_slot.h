// A component's material: the content path (the reflected field) and the material it resolves
// to, either assigned directly or loaded by path (LoadMaterial) on first use.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/scene/field_codec.h"

namespace engine {

class MaterialSlot {
public:
    MaterialSlot() = default;
    MaterialSlot(std::string materialPath) : path_(std::move(materialPath)) {}

    const std::string& Path() const { return path_; }
    // Names another material; the next Resolve loads it.
    void SetPath(std::string materialPath);
    // A material made in code (or loaded elsewhere) takes precedence over the path.
    void Set(std::shared_ptr<const Material> material) { assigned_ = std::move(material); }
    const std::shared_ptr<const Material>& Assigned() const { return assigned_; }

    // The assigned material, else the one the path loads to, else DefaultMaterial(). A path
    // that loads nothing is tried once and reported once.
    const Material& Resolve() const;
    const std::shared_ptr<const Material>& ResolveShared() const;

private:
    std::string path_;
    std::shared_ptr<const Material> assigned_;
    mutable std::shared_ptr<const Material> loaded_;
    mutable bool tried_ = false;
};

// In templates a material is its content path.
template <>
struct FieldCodec<MaterialSlot> {
    static constexpr const char* TYPE = "material";
    static Json Save(const MaterialSlot& slot, const FieldSaveContext&) { return slot.Path(); }
    static bool Load(MaterialSlot& slot, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a material path"), false;
        slot.SetPath(j.get<std::string>());
        return true;
    }
};

}  // namespace engine
