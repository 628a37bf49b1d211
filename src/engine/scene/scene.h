// The scene: owns every object, answers look-ups, and applies destructions at the end of a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_services.h"

namespace engine {

struct Time;

// The per-frame steps of the frame loop that visit components.
enum class FrameStep { FIXED_UPDATE, UPDATE, LATE_UPDATE };

class Scene {
public:
    // Delayed destructions read game time from `clock` (the world's), which outlives the scene,
    // as do the systems in `services`.
    explicit Scene(const Time& clock, SceneServices services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object at the root, or under `parent` with an identity local placement.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // For template copies: the object exists but is not active in the hierarchy (no hooks run)
    // until FinishConstruction is called on the root of the copy.
    GameObject* CreateUnconstructed(std::string name, Transform* parent = nullptr);
    void FinishConstruction(GameObject& root);

    // Destruction takes effect at the end of the frame in which it is due (never mid-iteration).
    // `delaySeconds` counts game time from the frame's clock reading (see world.h).
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Destroys every root (and its descendants) that does not survive scene changes.
    void ChangeScene();

    // Look-ups over every live component, in creation order. "Active" means the component's
    // object is active in the hierarchy (a disabled component on an active object counts).
    template <class T>
    T* FindFirstActive() const;
    template <class T>
    int CountActive() const;
    template <class T>
    std::vector<T*> FindAllActive() const;
    // First active object with this name, or with this '/'-separated path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;

    // The world's clock and systems, for the components of this scene.
    const Time& Clock() const { return clock_; }
    const SceneServices& Services() const { return services_; }

    const std::vector<GameObject*>& Roots() const { return roots_; }
    const std::vector<Component*>& AllComponents() const { return components_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Frame loop entry points (called by World).
    void RunPendingStarts();
    // Started, active and enabled components whose type has the step, in creation order.
    template <class F>
    void ForEachRunning(FrameStep step, F&& f);
    void ProcessDestructions();
    void DestroyAllNow();

private:
    friend class GameObject;
    friend class Component;

    GameObject* Create(std::string name, Transform* parent, bool constructed);
    void RegisterComponent(Component* component);
    void Unregister(Component* component);  // leaves null holes
    void QueueStart(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyComponentImmediate(Component* component);
    void Compact();

    const Time& clock_;
    SceneServices services_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null holes until compaction
    // The components of components_ whose type has each FrameStep, in the same order.
    std::vector<Component*> stepping_[3];
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
        bool isComponent;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> dueScratch_;
    std::vector<GameObject*> subtreeScratch_;
    std::vector<Transform*> childrenScratch_;  // GameObject::RefreshActive's, on a ScratchList
    std::vector<Component*> startScratch_;     // RunPendingStarts' batch, kept for its storage
    bool needsCompaction_ = false;
};

template <class T>
T* Scene::FindFirstActive() const {
    for (Component* c : components_)
        if (auto* t = ComponentAs<T>(c); t && c->gameObject->ActiveInHierarchy()) return t;
    return nullptr;
}

template <class T>
int Scene::CountActive() const {
    int n = 0;
    for (Component* c : components_)
        if (ComponentAs<T>(c) && c->gameObject->ActiveInHierarchy()) ++n;
    return n;
}

template <class T>
std::vector<T*> Scene::FindAllActive() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (auto* t = ComponentAs<T>(c); t && c->gameObject->ActiveInHierarchy())
            out.push_back(t);
    return out;
}

template <class F>
void Scene::ForEachRunning(FrameStep step, F&& f) {
    // Components added during the pass are not started yet, so a size snapshot is enough.
    const std::vector<Component*>& components = stepping_[static_cast<int>(step)];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) f(*c);
    }
}

}  // namespace engine
