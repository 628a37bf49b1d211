// Scene path writing and look-up.
#include "engine/assets/object_path.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The first child of that name.
GameObject* Child(const GameObject& parent, std::string_view name) {
    for (Transform* child : parent.transform.Children())
        if (child->Owner().Name() == name) return &child->Owner();
    return nullptr;
}

}  // namespace

std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    // Climbs from the object and puts each parent in front: "C", "B/C", "A/B/C".
    for (const Transform* t = object.transform.Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

GameObject* FindObjectByPath(const Scene& scene, std::string_view path) {
    const size_t firstSlash = path.find('/');
    // Without a slash the whole path is the root's name and the loop below is skipped.
    const std::string_view rootName = path.substr(0, firstSlash);
    if (rootName.empty()) return nullptr;
    // Roots of the same name are tried in order, as Scene::Find does.
    for (GameObject* root : scene.Roots()) {
        if (root->Name() != rootName || root->IsDestroyRequested()) continue;
        GameObject* current = root;
        size_t slash = firstSlash;
        // For "Root/A/B" the slash at 4 gives the name "A", the one at 6 gives "B", and then none
        // is left. A trailing slash yields an empty name, which is refused.
        while (current && slash != std::string_view::npos) {
            const size_t start = slash + 1;
            slash = path.find('/', start);
            const std::string_view name =
                path.substr(start, slash == std::string_view::npos ? slash : slash - start);
            if (name.empty()) return nullptr;
            current = Child(*current, name);
        }
        // When the rest of the path is missing under this root, the next root of the same name
        // gets its turn.
        if (current) return current;
    }
    return nullptr;
}

}  // namespace engine
