// Base of every behaviour and data block attached to a scene object, with the hooks the frame
// loop calls (see World::Frame for the order).
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    // Components are made only by GameObject::AddComponent, which supplies the owner.
    Component();
    ~Component() override;

    GameObject* const gameObject;
    Transform* const transform;

    virtual const TypeInfo& Type() const = 0;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Hooks. Awake: once, the first time the object is active in the hierarchy. OnEnable /
    // OnDisable: each time the component starts / stops being active and enabled. Start: once,
    // before the first Update. OnDestroy: when destroyed, if it was awoken.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Resumable routines hosted by this component: they stop when it is destroyed or its object
    // is deactivated. Starting runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    // Starts a fresh copy of the routine this component's type registers under `name`
    // (TypeBuilder::Routine); an empty handle and a warning when it registers none.
    RoutineHandle StartRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine this component started by `name`.
    void StopRoutine(std::string_view name);
    // Every routine of this component, pending Invoke calls included.
    void StopAllRoutines();

    // Calls the method this component's type registers under `method` (TypeBuilder::Method) on
    // this component once `delaySeconds` of game time have passed, counted as WaitSeconds counts
    // (a zero delay calls it next frame). The pending call is a routine of this component, so
    // destroying the component or deactivating its object cancels it. A warning, and nothing
    // pending, when the type registers no such method.
    void Invoke(std::string_view method, float delaySeconds);
    // Drops the pending calls of `method`, or all of them.
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Calls the method registered under `method` on every component of this object.
    void SendMessage(std::string_view method) const;

    bool IsAwake() const { return awake_; }
    bool HasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;

    // The one lifecycle transition, called wherever the object's activity or the enabled flag
    // may have changed: `live` is "enabled on an object active in the hierarchy", and false for
    // a component being destroyed. Awake comes first, once, as soon as the object is active in
    // the hierarchy (enabled or not); then OnEnable (queuing Start) or OnDisable when live
    // changes. Hooks may change the state again; Awake's changes are read afresh.
    void SetLive(bool live);

    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran without a matching OnDisable
    bool queuedForStart_ = false;
    // Where the scene lists it (all components, then each frame step it has), so leaving them
    // costs no search. Kept up to date by the scene as its lists compact.
    size_t sceneIndex_ = 0;
    size_t stepIndex_[3] = {0, 0, 0};
};

namespace detail {
// A final type that declares its own type record (TL_COMPONENT) is named by that record alone:
// no other class answers Type() with it.
template <class T>
concept NamedByRecord = std::is_final_v<T> && requires { typename T::TypeRecordOwner; } &&
                        std::is_same_v<typename T::TypeRecordOwner, T>;
}  // namespace detail

// `c` as a T, or null. For a type named by its record a compare of records stands in for the
// dynamic_cast, which the look-ups that go through every component of a scene can afford.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (detail::NamedByRecord<std::remove_cv_t<T>>)
        return c && &c->Type() == &std::remove_cv_t<T>::StaticType() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

}  // namespace engine
