#include "engine/scene/type_registry.h"

#include <cstdio>

#include "engine/platform/log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

bool TypeInfo::HasMethod(std::string_view name) const {
    return methods_.find(name) != methods_.end();
}

bool TypeInfo::Invoke(Component& component, std::string_view name) const {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    it->second(component);
    return true;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto [it, inserted] = types_.emplace(info->Name(), std::move(info));
    return *it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types_) out.push_back(info.get());
    return out;
}

}  // namespace engine
