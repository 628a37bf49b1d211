/*
 * Looks up component types, and their members, by name. The registry owns every record in owned_,
 * while types_ maps a name to the record that templates get, so a record can be owned without
 * being found by name.
 */
#include "engine/scene/type_registry.h"

#include <cstdio>

#include "engine/platform/log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // The first match wins, and Base() puts inherited fields in front.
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

bool TypeInfo::HasRoutine(std::string_view name) const {
    return routines_.find(name) != routines_.end();
}

Routine TypeInfo::MakeRoutine(Component& component, std::string_view name) const {
    auto it = routines_.find(name);
    return it == routines_.end() ? Routine() : it->second(component);
}

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so static initialisers in other files can register in whatever order
    // they run.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Every C++ type keeps its own info; a name taken by another type stays with the first
    // (templates name only registered game and engine types, which have distinct names).
    const TypeInfo& added = *owned_.emplace_back(std::move(info));
    // The pointer stays valid as owned_ grows, because each record has its own heap allocation.
    auto [it, inserted] = types_.emplace(added.Name(), &added);
    if (!inserted)
        log::Warning("Two component types are named \"" + added.Name() +
                     "\"; templates get the first");
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    // Comes out in name order, without records that lost their name to an earlier type.
    for (const auto& [name, info] : types_) out.push_back(info);
    return out;
}

}  // namespace engine
