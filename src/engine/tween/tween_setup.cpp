// Making tweens and sequences, and their settings before they first run.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <utility>

namespace engine {

using namespace tween::detail;

// ---- creation -------------------------------------------------------------------------------

TweenId TweenSystem::CreateTransformTween(Transform& transform, TweenKind kind, bool local,
                                          const Vec4& end, const Vec4& params, float duration) {
    const uint32_t index = Allocate(kind, duration);
    Slot& s = SlotAt(index);
    Cold& c = ColdAt(index);
    c.object = Ref<GameObject>(&transform.Owner());
    s.Set(HAS_REFS, true);
    s.end = end;
    c.params = kind == TweenKind::BLEND_POSITION ? Vec4(0.0f) : params;
    s.axis = static_cast<uint8_t>(std::clamp(static_cast<int>(params.x), 0, 2));
    s.Set(LOCAL, local);
    return {index, s.generation};
}

TweenId TweenSystem::CreateFloat(std::function<float()> getter, std::function<void(float)> setter,
                                 float end, float duration, Ref<GameObject> target) {
    const uint32_t index = Allocate(TweenKind::FLOAT, duration);
    Slot& s = SlotAt(index);
    s.end.x = end;
    ColdAt(index).target = target;
    s.Set(HAS_REFS, static_cast<bool>(target.Id()));
    ColdAt(index).access = FloatAccess{std::move(setter), std::move(getter)};
    return {index, s.generation};
}

TweenId TweenSystem::CreateVec3(std::function<Vec3()> getter,
                                std::function<void(const Vec3&)> setter, const Vec3& end,
                                float duration, Ref<GameObject> target) {
    const uint32_t index = Allocate(TweenKind::VEC3, duration);
    Slot& s = SlotAt(index);
    s.end = Vec4(end, 0.0f);
    ColdAt(index).target = target;
    s.Set(HAS_REFS, static_cast<bool>(target.Id()));
    ColdAt(index).access = Vec3Access{std::move(setter), std::move(getter)};
    return {index, s.generation};
}

TweenId TweenSystem::CreateColor(std::function<Color()> getter,
                                 std::function<void(const Color&)> setter, const Color& end,
                                 float duration, Ref<GameObject> target, bool alphaOnly) {
    const uint32_t index = Allocate(alphaOnly ? TweenKind::FADE : TweenKind::COLOR, duration);
    Slot& s = SlotAt(index);
    s.end = ToVec4(end);
    ColdAt(index).target = target;
    s.Set(HAS_REFS, static_cast<bool>(target.Id()));
    ColdAt(index).access = ColorAccess{std::move(setter), std::move(getter)};
    return {index, s.generation};
}

TweenId TweenSystem::CreateSequence() {
    const uint32_t index = Allocate(TweenKind::SEQUENCE, 0.0f);
    Slot& s = SlotAt(index);
    // The sequence's own ease warps its timeline; by default it leaves its children's alone.
    s.ease = Ease::LINEAR;
    ColdAt(index).sequence = std::make_unique<SequenceData>();
    return {index, s.generation};
}

// ---- settings -------------------------------------------------------------------------------

void TweenSystem::SetEase(TweenId id, Ease ease) {
    if (Slot* s = Find(id)) s->ease = ease;
}

void TweenSystem::SetDelay(TweenId id, float seconds) {
    Slot* s = Find(id);
    if (!s) return;
    ColdAt(id.index).delay = std::max(0.0f, seconds);
    s->Set(DELAYED, seconds > 0.0f);
}

void TweenSystem::SetLoops(TweenId id, int count, LoopType type) {
    Slot* s = Find(id);
    if (!s) return;
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
}

void TweenSystem::SetRealTime(TweenId id, bool realTime) {
    if (Slot* s = Find(id)) s->Set(REAL_TIME, realTime);
}

void TweenSystem::SetRelative(TweenId id, bool relative) {
    if (Slot* s = Find(id)) s->Set(RELATIVE, relative);
}

void TweenSystem::SetTarget(TweenId id, Ref<GameObject> target) {
    Slot* s = Find(id);
    if (!s) return;
    Cold& c = ColdAt(id.index);
    c.target = target;
    s->Set(HAS_REFS, static_cast<bool>(c.object.Id()) || static_cast<bool>(target.Id()));
}

void TweenSystem::SetCallback(TweenId id, TweenCallback which, std::function<void()> callback) {
    Slot* s = Find(id);
    if (!s) return;
    s->Set(HookFlag(which), static_cast<bool>(callback));
    Cold& c = ColdAt(id.index);
    if (!c.callbacks) {
        if (!callback) return;
        c.callbacks = std::make_unique<Callbacks>();
    }
    c.callbacks->hooks[static_cast<int>(which)] = std::move(callback);
}

}  // namespace engine
