// Who a tween belongs to: the object or component whose lifetime bounds it. A tween ends
// silently (no setter, no callback) once its owner is destroyed, so a setter or callback that
// captures the owner's `this` never runs on freed memory.
#pragma once

#include <cstddef>

#include "engine/scene/object.h"

namespace engine {

// For a getter/setter tween or a sequence that reaches nothing a scene object owns (a global
// setting, say) and so lives until it ends or is killed. Written out so the choice is visible.
struct NoOwner {
    explicit constexpr NoOwner() = default;
};
inline constexpr NoOwner NO_OWNER{};

class TweenOwner {
public:
    // A game object or a component (`this` in a component's method).
    TweenOwner(const Object& owner) : id_(owner.Id()) {}
    TweenOwner(const Object* owner) : id_(owner ? owner->Id() : ObjectId{}), missing_(!owner) {}
    template <class T>
    TweenOwner(const Ref<T>& owner) : id_(owner.Id()), missing_(!owner.Id()) {}
    TweenOwner(NoOwner) {}
    // A literal null is neither an owner nor the explicit NO_OWNER.
    TweenOwner(std::nullptr_t) = delete;

    // Empty for NO_OWNER. The handle of an object already destroyed stays as it was given, so
    // the tween ends at its first step, as it would for an owner destroyed later.
    ObjectId Id() const { return id_; }
    // A null pointer or an empty Ref: an owner was meant but there is none.
    bool IsMissing() const { return missing_; }

private:
    ObjectId id_;
    bool missing_ = false;
};

}  // namespace engine
