// Scene paths of objects: the names from a root down, separated by '/' ("Root/Child"). The
// dumps write them and the automation driver reads them back.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;

std::string ObjectPath(const GameObject& object);
// The first root of that name, then the first child of each name; inactive objects count.
// Null when nothing matches or the path has an empty segment.
GameObject* FindObjectByPath(const Scene& scene, std::string_view path);

}  // namespace engine
