// The two-step scale sequences of the pop-in and pop-out. Each replaces whatever tweens its
// object had, and a killed sequence runs no callback, so a newer animation cancels the
// callback of an earlier one on the same object.
#include "game/world/animation_object_manager.h"

#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

namespace Anim {

namespace {

const engine::Vec3 ZERO(0.0f);

// Two scale steps of the default ease on `object`, then `done`. The sequence belongs to the
// object, so stopping the object's tweens stops it too.
void ScaleTwice(engine::GameObject& object, const engine::Vec3& first, float firstSeconds,
                const engine::Vec3& second, float secondSeconds, engine::TweenAction done) {
    engine::tween::NewSequence(object)
        .Append(engine::tween::Scale(object.transform, first, firstSeconds))
        .Append(engine::tween::Scale(object.transform, second, secondSeconds))
        .AppendCallback(std::move(done));
}

void PopOut(engine::GameObject& object, float duration, std::function<void()> onComplete,
            engine::Ref<engine::GameObject> alsoHide) {
    engine::tween::KillTweensOf(&object);
    const engine::Ref<engine::GameObject> self = &object;
    ScaleTwice(
        object, object.transform.LocalScale() + engine::Vec3(AnimationObjectManager::OVERSHOOT),
        duration * 0.5f, ZERO, duration, [self, alsoHide, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            if (self) self->SetActive(false);
            if (alsoHide) alsoHide->SetActive(false);
        });
}

void PopIn(engine::GameObject& object, const engine::Vec3& targetSize, float duration,
           std::function<void()> onComplete) {
    object.transform.SetLocalScale(ZERO);
    engine::tween::KillTweensOf(&object);
    ScaleTwice(object, targetSize + engine::Vec3(AnimationObjectManager::OVERSHOOT), duration,
               targetSize, duration, [onComplete = std::move(onComplete)] {
                   if (onComplete) onComplete();
               });
}

}  // namespace

void AnimationObjectManager::Shrinked(engine::Transform& transform, float duration, bool onParent,
                                      std::function<void()> onComplete) {
    engine::GameObject& owner = transform.Owner();
    if (!onParent) {
        if (transform.LocalScale() == ZERO) return;
        PopOut(owner, duration, std::move(onComplete), nullptr);
        return;
    }
    // Copied first: a child's hooks may reorder the children.
    const std::vector<engine::Transform*> children = transform.Children();
    for (engine::Transform* child : children) {
        if (child->LocalScale() == ZERO) continue;
        PopOut(child->Owner(), duration, std::exchange(onComplete, nullptr), &owner);
    }
}

void AnimationObjectManager::Growth(engine::Transform& transform, const engine::Vec3& targetSize,
                                    float duration, bool onParent,
                                    std::function<void()> onComplete) {
    engine::GameObject& owner = transform.Owner();
    owner.SetActive(true);
    if (!onParent) {
        if (transform.LocalScale() == ZERO && targetSize == ZERO) return;
        PopIn(owner, targetSize, duration, std::move(onComplete));
        return;
    }
    const std::vector<engine::Transform*> children = transform.Children();
    for (engine::Transform* child : children) {
        if (child->LocalScale() == targetSize) continue;
        child->Owner().SetActive(true);
        PopIn(child->Owner(), targetSize, duration, std::exchange(onComplete, nullptr));
    }
}

}  // namespace Anim
