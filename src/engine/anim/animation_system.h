// Advances every enabled Animator once per frame (step 7 of the frame, after tweens).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Animator;

class AnimationSystem {
public:
    // Animators advance in the order they were enabled; one enabled during the pass (by an
    // event handler) joins from the next frame. Each takes the game delta, or the real delta
    // when its updateMode is UNSCALED_TIME.
    void Advance(float gameDelta, float realDelta);

    // Called by Animator on enable / disable.
    void Add(Animator& animator);
    void Remove(Animator& animator);

    // Registered animators that still exist.
    size_t Count() const;

private:
    std::vector<Ref<Animator>> animators_;  // empty handles are dropped after a pass
    int passDepth_ = 0;
};

}  // namespace engine
