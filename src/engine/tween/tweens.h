// The kinds of tween, made on the current world's tween system:
//
//   engine::tween::Move(transform, Vec3(0, 2, 0), 0.5f).SetEase(engine::Ease::IN_QUAD);
//   engine::tween::To(this, [this] { return volume; }, [this](float v) { volume = v; }, 0.0f,
//                     1.0f);
//   auto seq = engine::tween::NewSequence(this);
//   seq.Append(engine::tween::Scale(transform, 1.2f, 0.1f)).AppendInterval(0.2f);
//
// A tween takes its start values when it first runs (after its delay). Every tween has an
// owner and ends silently (no setter, no callback) once the owner is destroyed: a transform
// tween is owned by the transform's object; a getter/setter tween and a sequence by the object
// or component named as their first argument, usually the component whose `this` the setter
// and callbacks capture. NO_OWNER makes one that lives until it ends or is killed.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::tween {

// A transform by reference or pointer (a component's `transform` is a pointer), or the object
// that owns it.
class TransformArg {
public:
    TransformArg(Transform& transform) : transform_(&transform) {}
    TransformArg(Transform* transform) : transform_(transform) {}
    TransformArg(GameObject& object);
    TransformArg(GameObject* object);
    Transform* Get() const { return transform_; }

private:
    Transform* transform_;
};

// Positions. Move* work in world space, LocalMove* in the parent's space; the single-axis ones
// leave the other axes to whoever else moves them.
Tween Move(TransformArg transform, const Vec3& end, float duration);
Tween MoveX(TransformArg transform, float end, float duration);
Tween MoveY(TransformArg transform, float end, float duration);
Tween MoveZ(TransformArg transform, float end, float duration);
Tween LocalMove(TransformArg transform, const Vec3& end, float duration);
Tween LocalMoveX(TransformArg transform, float end, float duration);
Tween LocalMoveY(TransformArg transform, float end, float duration);
Tween LocalMoveZ(TransformArg transform, float end, float duration);
// World move to start + delta.
Tween MoveBy(TransformArg transform, const Vec3& delta, float duration);
// Moves by `delta` adding only the change of each step, so several at once (and other movers)
// add up: in world space, or in the parent's space for the local one.
Tween BlendableMoveBy(TransformArg transform, const Vec3& delta, float duration);
Tween LocalBlendableMoveBy(TransformArg transform, const Vec3& delta, float duration);
// `jumps` parabolic hops `power` high in y on the way to `end`; x and z follow the ease.
Tween Jump(TransformArg transform, const Vec3& end, float power, int jumps, float duration);
Tween LocalJump(TransformArg transform, const Vec3& end, float power, int jumps, float duration);

// Local scale.
Tween Scale(TransformArg transform, const Vec3& end, float duration);
Tween Scale(TransformArg transform, float end, float duration);
// Swings the scale by up to `amplitude` and settles back on the start: `vibrato` swings over
// the duration, `elasticity` (0..1) how far the swings go past the start the other way.
Tween PunchScale(TransformArg transform, const Vec3& amplitude, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// Rotations to an end rotation the shorter way round, world or local.
Tween Rotate(TransformArg transform, const Quat& end, float duration);
Tween LocalRotate(TransformArg transform, const Quat& end, float duration);
// Adds an Euler delta (degrees) to the start angles; turns of 360 and more are kept.
Tween RotateBy(TransformArg transform, const Vec3& eulerDelta, float duration);
Tween LocalRotateBy(TransformArg transform, const Vec3& eulerDelta, float duration);

// Getter/setter pairs, owned by `owner`: an object, a component (`this`) or NO_OWNER. A null
// owner makes no tween (a warning, and an inactive handle), so the setter never runs.
Tween To(TweenOwner owner, std::function<float()> getter, std::function<void(float)> setter,
         float end, float duration);
Tween To(TweenOwner owner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
         const Vec3& end, float duration);
Tween To(TweenOwner owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& end, float duration);
// Alpha only: the other channels are read back each step, so they may change meanwhile.
Tween Fade(TweenOwner owner, std::function<Color()> getColor,
           std::function<void(const Color&)> setColor, float endAlpha, float duration);

// Owned like a getter/setter tween: its own callbacks stop with its owner, and so do the
// children it holds. A child whose own owner goes is dropped and the rest plays on.
Sequence NewSequence(TweenOwner owner);

// Tweens owned by or linked to `target`: for an object, every tween of its transform and those
// it owns; for a component, those it owns. Tweens owned by an object's components are not the
// object's.
void KillTweensOf(const Object* target);
// Every tween of the ownerless host's world (the newest World; see OwnerlessTweenHost).
void KillAll();

}  // namespace engine::tween
