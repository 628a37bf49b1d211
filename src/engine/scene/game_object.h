// A scene object: name, tag, active state, placement and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class TypeInfo;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Transform transform;

    Scene& GetScene() const { return scene_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Active state. Setting it runs the enable/disable (and first-time creation) hooks of this
    // object and its descendants at once; deactivating stops their routines.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept out of the object listing (scene dumps).
    bool HiddenFromListing() const { return hidden_; }
    void SetHiddenFromListing(bool hidden) { hidden_ = hidden; }
    // The object (its root, really) survives Scene::ChangeScene.
    bool SurvivesSceneChange() const;
    void MarkSurviveSceneChange();

    bool IsDestroyRequested() const { return destroyRequested_; }

    // Components, in the order they were added.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    void SendMessage(std::string_view method) const;

    // Position among the scene's roots (for objects without a parent).
    int RootIndex() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;

    Component* Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasRoot);
    void RefreshActive(bool runHooks);
    // Calls f on each T depth-first until f returns false; returns false if it stopped.
    template <class T, class F>
    bool VisitChildren(bool includeInactive, F&& f) const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructed_ = true;  // false while a template copy is being assembled
    bool hidden_ = false;
    bool survives_ = false;
    bool destroyRequested_ = false;
    size_t sceneIndex_ = 0;  // in the scene's object list, kept up to date by the scene
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// The object that the next Component constructor attaches to (set by AddComponent).
GameObject*& PendingOwner();
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    detail::PendingOwner() = this;
    auto component = std::make_unique<T>();
    detail::PendingOwner() = nullptr;
    return static_cast<T*>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
bool GameObject::VisitChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()))
            if (!f(t)) return false;
    for (Transform* child : transform.Children())
        if (!child->Owner().VisitChildren<T>(includeInactive, f)) return false;
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&](T* t) {
        if (!found) found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildren<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
