/*
 * Keeps an object's cached active flag, its components and its place among the scene's roots in
 * agreement. Attach, SetActive and OnParentChanged end by updating which components are live, the
 * last two through RefreshActive, which walks down the tree. Hooks can run inside these calls, so
 * the new state is stored first.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/scratch_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : transform(*this), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(const TypeInfo& type) { return type.AddTo(*this); }

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    // Registration comes before SetLive, so a hook that runs there already finds the component in
    // the scene's lists.
    scene_.RegisterComponent(c);
    c->SetLive(c->IsActiveAndEnabled());
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(true);
}

bool GameObject::SurvivesSceneChange() const {
    const Transform* root = &transform;
    while (root->Parent()) root = root->Parent();
    // The flag is read from the topmost ancestor, so moving an object under another root can
    // change the answer.
    return root->Owner().survives_;
}

void GameObject::MarkSurviveSceneChange() {
    Transform* root = &transform;
    while (root->Parent()) root = root->Parent();
    root->Owner().survives_ = true;
}

void GameObject::SendMessage(std::string_view method) const {
    // Index loop: a called method may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->Type().Invoke(*c, method);
    }
}

int GameObject::RootIndex() const {
    const auto& roots = scene_.Roots();
    // An object that is not a root gets the number of roots.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::OnParentChanged(bool wasRoot) {
    auto& roots = scene_.roots_;
    const bool isRoot = transform.Parent() == nullptr;
    if (wasRoot && !isRoot) roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    if (!wasRoot && isRoot) roots.push_back(this);
    RefreshActive(true);
}

// Recomputes "active in the hierarchy" for this subtree and runs the hooks of every change.
void GameObject::RefreshActive(bool runHooks) {
    const Transform* parent = transform.Parent();
    const bool parentActive = parent ? parent->Owner().activeInHierarchy_ : true;
    const bool active = constructed_ && !destroyRequested_ && activeSelf_ && parentActive;
    // An unchanged flag ends the walk, since descendants depend on this object only through it. A
    // child with activeSelf_ false stays inactive when its parent is activated, and its subtree is
    // not visited.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    if (runHooks) {
        // Stops once a hook has flipped this object again, because the nested call has already
        // updated the components.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
            Component* c = components_[i].get();
            c->SetLive(c->IsActiveAndEnabled());
            if (!active) c->StopAllRoutines();
        }
    }
    // The children as they are now: a hook below may reparent or add some.
    ScratchList<Transform*> children(scene_.childrenScratch_);
    children.Append(transform.Children().begin(), transform.Children().end());
    for (size_t i = 0; i < children.size(); ++i) children[i]->Owner().RefreshActive(runHooks);
}

}  // namespace engine
