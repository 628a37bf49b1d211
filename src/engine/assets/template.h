// A pre-resolved object tree to copy into a scene: component types and fields are looked up
// once when the template is made, so a copy only creates objects and feeds values to codecs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

namespace engine {

class GameObject;

struct TemplateField {
    const FieldInfo* info = nullptr;
    Json value;
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<TemplateField> fields;
};

struct TemplateObject {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    bool hidden = false;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    int parent = -1;  // index into Template::Objects(); -1 for the root
    std::vector<TemplateComponent> components;
};

// Where an object reference of a field leads: an object of the copy, or an object outside it
// (copies of live objects keep their references to the rest of the scene).
struct TemplateReference {
    int object = -1;  // index into Template::Objects(), or -1 for `external`
    Ref<GameObject> external;
};

class Template final : public Asset {
public:
    // `objects` in depth-first order, the root first; `references` maps every reference path
    // the fields use to its target.
    Template(std::vector<TemplateObject> objects,
             std::map<std::string, TemplateReference, std::less<>> references);

    // A template of a live object and its descendants: their declared fields as they are now.
    // References inside the subtree lead to the copy's own objects, others stay as they are.
    static std::shared_ptr<const Template> FromObject(const GameObject& root);

    const std::string& Name() const { return objects_.front().name; }
    const std::vector<TemplateObject>& Objects() const { return objects_; }
    // Null for a path no field of this template uses.
    const TemplateReference* FindReference(std::string_view path) const;

private:
    std::vector<TemplateObject> objects_;
    std::map<std::string, TemplateReference, std::less<>> references_;
};

}  // namespace engine
