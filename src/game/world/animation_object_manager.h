// The pop-in and pop-out scale animations of gems and stage content: both overshoot the size
// by 0.15 on every axis before settling.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/transform.h"

namespace Anim {

class AnimationObjectManager {
public:
    AnimationObjectManager() = delete;

    // How far both animations overshoot the size on every axis.
    static constexpr float OVERSHOOT = 0.15f;

    // Pops the object (or, `onParent`, each of its direct children not at scale zero) out and
    // deactivates it: a grow by the overshoot over `duration` / 2, then a shrink to zero over
    // `duration`. With `onParent` the children's shrinks also deactivate `transform`'s object,
    // and only the first child animated calls `onComplete`. An object already at scale zero is
    // left alone, active or not.
    static void Shrinked(engine::Transform& transform, float duration, bool onParent,
                         std::function<void()> onComplete = {});
    // Activates the object, then pops it (or, `onParent`, each direct child not at
    // `targetSize`) in from zero: past the size by the overshoot over `duration`, then to it
    // over `duration`. An object already at full size starts again from zero; one at zero asked
    // for zero is only activated.
    static void Growth(engine::Transform& transform, const engine::Vec3& targetSize, float duration,
                       bool onParent, std::function<void()> onComplete = {});
};

}  // namespace Anim
