// Copies of templates and of live object trees into a scene.
//
// The copy is assembled with no hook running (Scene::CreateUnconstructed): objects, components,
// their enabled state and fields, then references inside the copy, then the placement. Only then
// does Scene::FinishConstruction run creation and enable hooks at once in hierarchy order, so
// every Awake already sees the whole copy. Objects authored inactive get their hooks when
// activated.
#pragma once

#include "engine/assets/template.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// The root of the copy, in `scene`. It takes the template's local placement, under `parent`
// when given, else at a root. (Game code without a scene at hand has engine::Instantiate in
// engine/world.h, for the current World's scene.)
GameObject* Instantiate(Scene& scene, const Template& source, Transform* parent = nullptr);

// A copy of `live` and its descendants (declared fields only), with references inside the
// subtree leading to the copy's own objects. Keeps the local placement of `live`; lands under
// `parent` when given, else at a root of live's scene.
GameObject* Instantiate(const GameObject& live, Transform* parent = nullptr);

}  // namespace engine
