// Deterministic JSON pictures of the scene for tests and the automation driver: the object tree
// with every declared component field, floats rounded to 6 significant digits.
//
//   {"name": "Root", "tag": "Untagged", "activeSelf": true, "position": [0, 0, 0],
//    "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "MoveTap", "enabled": true, "fields": {"combo": 2}}],
//    "children": [...]}
//
// Objects hidden from listing are left out with their descendants. Object references are
// written as scene paths ("Root/Child").
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class GameObject;
class Scene;

// The roots in order, as a list.
Json DumpScene(const Scene& scene);
Json DumpObject(const GameObject& object);

// One field as a dump writes it: the first component of type `componentType` on the object
// at `objectPath`. Nothing when the object, component or field is not there.
std::optional<Json> ReadField(const Scene& scene, std::string_view objectPath,
                              std::string_view componentType, std::string_view field);

// Floats of `value` rounded to 6 significant digits (-0 becomes 0), in place.
void RoundFloats(Json& value);

}  // namespace engine
