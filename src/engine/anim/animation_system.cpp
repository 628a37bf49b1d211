// The per-frame pass over registered animators.
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

void AnimationSystem::Advance(float gameDelta, float realDelta) {
    ++passDepth_;
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UNSCALED_TIME ? realDelta
                                                                                    : gameDelta);
    }
    if (--passDepth_ == 0) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::Add(Animator& animator) {
    const ObjectId id = animator.Id();
    for (const Ref<Animator>& r : animators_)
        if (r.Id() == id) return;
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    const ObjectId id = animator.Id();
    auto it = std::find_if(animators_.begin(), animators_.end(),
                           [id](const Ref<Animator>& r) { return r.Id() == id; });
    if (it == animators_.end()) return;
    // Mid-pass the indices of the pass must stay put; the hole is dropped afterwards.
    if (passDepth_ > 0)
        it->Reset();
    else
        animators_.erase(it);
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(),
                      [](const Ref<Animator>& r) { return static_cast<bool>(r); }));
}

}  // namespace engine
