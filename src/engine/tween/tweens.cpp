/*
 * Turns each tween request into a creation call on one TweenSystem and returns a handle that pairs
 * the system with what the call gave back. Transform tweens pack their end value and extra
 * settings into two Vec4s and pass through Make, which finds the system from the scene of the
 * transform's object. Getter/setter tweens and sequences find it from their owner, with the
 * ownerless host as fallback. When the transform, owner or system is missing, a warning is logged
 * and a default-constructed handle comes back. The only state kept here is the host pointer, which
 * has to be set before an ownerless tween can be made.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

namespace {

// Returns the pointer by reference, so lookups and SetOwnerlessTweenHost work on the same slot. It
// is null until a host is set.
TweenSystem*& OwnerlessHost() {
    static TweenSystem* host = nullptr;
    return host;
}

TweenSystem* SystemOfScene(const Scene& scene) { return scene.Services().tweens; }

// An owned tween goes to the world of its owner's scene; the ownerless host takes the rest.
TweenSystem* SystemOf(ObjectId owner) {
    const Object* o = Object::Resolve(owner);
    // A component or object whose scene has no tween system gives null here, not the host, so
    // CheckSystem refuses the tween instead of running it in an unrelated world.
    if (const auto* c = dynamic_cast<const Component*>(o))
        return SystemOfScene(c->gameObject->GetScene());
    if (const auto* g = dynamic_cast<const GameObject*>(o)) return SystemOfScene(g->GetScene());
    // Reached when the id resolves to neither a component nor an object, since dynamic_cast of
    // null is null.
    return OwnerlessHost();
}

bool CheckSystem(const TweenSystem* system) {
    if (system) return true;
    log::Warning("tween: no world to run it (its owner's scene belongs to none)");
    return false;
}

Tween Make(TransformArg arg, TweenKind kind, bool local, const Vec4& end, float duration,
           const Vec4& params = Vec4(0.0f)) {
    // Must come before the Owner() call below, which dereferences the transform.
    if (!arg.Get()) {
        log::Warning("tween: no transform to tween");
        return {};
    }
    TweenSystem* found = SystemOfScene(arg.Get()->Owner().GetScene());
    if (!CheckSystem(found)) return {};
    TweenSystem& system = *found;
    return {&system, system.CreateTransformTween(*arg.Get(), kind, local, end, params, duration)};
}

// The end value travels in x of the end vector whatever the axis, and the axis index in x of
// params: MoveY to 3 gives end (3, 0, 0, 0) and params (1, 0, 0, 0).
Tween Axis(TransformArg arg, bool local, int axis, float end, float duration) {
    return Make(arg, TweenKind::POSITION_AXIS, local, Vec4(end, 0.0f, 0.0f, 0.0f), duration,
                Vec4(static_cast<float>(axis), 0.0f, 0.0f, 0.0f));
}

Vec4 QuatEnd(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// A null pointer where an owner was meant: no tween, rather than one nothing stops.
bool CheckOwner(const TweenOwner& owner) {
    if (!owner.IsMissing()) return true;
    log::Warning("tween: no owner given (pass NO_OWNER for a tween that lives on its own)");
    return false;
}

}  // namespace

TransformArg::TransformArg(GameObject& object) : transform_(&object.transform) {}
// A null object becomes a null transform, which Make reports instead of dereferencing.
TransformArg::TransformArg(GameObject* object)
    : transform_(object ? &object->transform : nullptr) {}

Tween Move(TransformArg t, const Vec3& end, float duration) {
    return Make(t, TweenKind::POSITION, false, Vec4(end, 0.0f), duration);
}
Tween MoveX(TransformArg t, float end, float duration) { return Axis(t, false, 0, end, duration); }
Tween MoveY(TransformArg t, float end, float duration) { return Axis(t, false, 1, end, duration); }
Tween MoveZ(TransformArg t, float end, float duration) { return Axis(t, false, 2, end, duration); }
Tween LocalMove(TransformArg t, const Vec3& end, float duration) {
    return Make(t, TweenKind::POSITION, true, Vec4(end, 0.0f), duration);
}
Tween LocalMoveX(TransformArg t, float end, float duration) {
    return Axis(t, true, 0, end, duration);
}
Tween LocalMoveY(TransformArg t, float end, float duration) {
    return Axis(t, true, 1, end, duration);
}
Tween LocalMoveZ(TransformArg t, float end, float duration) {
    return Axis(t, true, 2, end, duration);
}
Tween MoveBy(TransformArg t, const Vec3& delta, float duration) {
    // The delta is first stored as if it were an absolute end, and SetRelative makes it an offset:
    // from (1, 0, 0), a delta of (0, 2, 0) ends at (1, 2, 0).
    return Move(t, delta, duration).SetRelative();
}
Tween BlendableMoveBy(TransformArg t, const Vec3& delta, float duration) {
    return Make(t, TweenKind::BLEND_POSITION, false, Vec4(delta, 0.0f), duration);
}
Tween LocalBlendableMoveBy(TransformArg t, const Vec3& delta, float duration) {
    return Make(t, TweenKind::BLEND_POSITION, true, Vec4(delta, 0.0f), duration);
}
Tween Jump(TransformArg t, const Vec3& end, float power, int jumps, float duration) {
    // Params hold the power in x and the hop count in y. The count is at least 1, so 0 or -2 jumps
    // still make one hop.
    return Make(t, TweenKind::JUMP, false, Vec4(end, 0.0f), duration,
                Vec4(power, static_cast<float>(std::max(1, jumps)), 0.0f, 0.0f));
}
Tween LocalJump(TransformArg t, const Vec3& end, float power, int jumps, float duration) {
    return Make(t, TweenKind::JUMP, true, Vec4(end, 0.0f), duration,
                Vec4(power, static_cast<float>(std::max(1, jumps)), 0.0f, 0.0f));
}

Tween Scale(TransformArg t, const Vec3& end, float duration) {
    return Make(t, TweenKind::SCALE, true, Vec4(end, 0.0f), duration);
}
Tween Scale(TransformArg t, float end, float duration) { return Scale(t, Vec3(end), duration); }
Tween PunchScale(TransformArg t, const Vec3& amplitude, float duration, int vibrato,
                 float elasticity) {
    // Here the swing count comes first, again raised to at least 1, and elasticity is passed on
    // unclamped.
    return Make(t, TweenKind::PUNCH_SCALE, true, Vec4(amplitude, 0.0f), duration,
                Vec4(static_cast<float>(std::max(1, vibrato)), elasticity, 0.0f, 0.0f));
}

Tween Rotate(TransformArg t, const Quat& end, float duration) {
    return Make(t, TweenKind::ROTATION, false, QuatEnd(end), duration);
}
Tween LocalRotate(TransformArg t, const Quat& end, float duration) {
    return Make(t, TweenKind::ROTATION, true, QuatEnd(end), duration);
}
Tween RotateBy(TransformArg t, const Vec3& eulerDelta, float duration) {
    // The delta stays in Euler angles because a quaternion cannot tell a full 360 degree turn from
    // none.
    return Make(t, TweenKind::ROTATION_EULER, false, Vec4(eulerDelta, 0.0f), duration);
}
Tween LocalRotateBy(TransformArg t, const Vec3& eulerDelta, float duration) {
    return Make(t, TweenKind::ROTATION_EULER, true, Vec4(eulerDelta, 0.0f), duration);
}

Tween To(TweenOwner owner, std::function<float()> getter, std::function<void(float)> setter,
         float end, float duration) {
    TweenSystem* found = SystemOf(owner.Id());
    // The owner is checked first, so a null owner logs only its own warning; the system looked up
    // for it is then ignored.
    if (!CheckOwner(owner) || !CheckSystem(found)) return {};
    TweenSystem& system = *found;
    return {&system,
            system.CreateFloat(owner.Id(), std::move(getter), std::move(setter), end, duration)};
}
Tween To(TweenOwner owner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
         const Vec3& end, float duration) {
    TweenSystem* found = SystemOf(owner.Id());
    if (!CheckOwner(owner) || !CheckSystem(found)) return {};
    TweenSystem& system = *found;
    return {&system,
            system.CreateVec3(owner.Id(), std::move(getter), std::move(setter), end, duration)};
}
Tween To(TweenOwner owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& end, float duration) {
    TweenSystem* found = SystemOf(owner.Id());
    if (!CheckOwner(owner) || !CheckSystem(found)) return {};
    TweenSystem& system = *found;
    // The final false asks for all channels to be tweened; Fade passes true.
    return {&system, system.CreateColor(owner.Id(), std::move(getter), std::move(setter), end,
                                        duration, false)};
}
Tween Fade(TweenOwner owner, std::function<Color()> getColor,
           std::function<void(const Color&)> setColor, float endAlpha, float duration) {
    TweenSystem* found = SystemOf(owner.Id());
    if (!CheckOwner(owner) || !CheckSystem(found)) return {};
    TweenSystem& system = *found;
    // With the alpha-only flag set, the three zeros are mere fillers and only endAlpha matters.
    return {&system, system.CreateColor(owner.Id(), std::move(getColor), std::move(setColor),
                                        Color{0.0f, 0.0f, 0.0f, endAlpha}, duration, true)};
}

Sequence NewSequence(TweenOwner owner) {
    TweenSystem* found = SystemOf(owner.Id());
    if (!CheckOwner(owner) || !CheckSystem(found)) return {};
    TweenSystem& system = *found;
    return {&system, system.CreateSequence(owner.Id())};
}

void KillTweensOf(const Object* target) {
    if (!target) return;
    // Only the system of the target's present scene is asked, and nothing happens if that scene
    // has none.
    if (TweenSystem* system = SystemOf(target->Id())) system->KillTweensOf(target);
}
void KillAll() {
    if (TweenSystem* host = OwnerlessHost()) host->KillAll();
}

}  // namespace engine::tween

namespace engine {

TweenSystem* OwnerlessTweenHost() { return tween::OwnerlessHost(); }

// Hands back the previous host so the caller can restore it later. Passing null leaves ownerless
// tweens refused with a warning.
TweenSystem* SetOwnerlessTweenHost(TweenSystem* host) {
    return std::exchange(tween::OwnerlessHost(), host);
}

}  // namespace engine
