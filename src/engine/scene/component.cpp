/*
 * Gives a component its owner as it is built, and turns changes of its enabled flag or its
 * object's activity into Awake, OnEnable and OnDisable calls.
 */
#include "engine/scene/component.h"

#include <cassert>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace detail {
// Passes the owner to a constructor that takes no arguments; it has to be set before the component
// is built.
GameObject*& PendingOwner() {
    static GameObject* owner = nullptr;
    return owner;
}
}  // namespace detail

Component::Component()
    : gameObject(detail::PendingOwner()), transform(&detail::PendingOwner()->transform) {
    assert(gameObject && "components are made through GameObject::AddComponent");
}

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SetLive(IsActiveAndEnabled());
}

void Component::SetLive(bool live) {
    if (!awake_ && gameObject->ActiveInHierarchy()) {
        // Set before the hook, so a SetLive call from inside Awake doesn't run it again.
        awake_ = true;
        Awake();
        live = live && IsActiveAndEnabled();
    }
    if (live == live_) return;
    // Stored before the hooks, so a hook that changes the state is compared with the new value.
    live_ = live;
    if (live) {
        OnEnable();
        gameObject->GetScene().QueueStart(this);
    } else {
        OnDisable();
    }
}

void Component::SendMessage(std::string_view method) const { gameObject->SendMessage(method); }

}  // namespace engine
