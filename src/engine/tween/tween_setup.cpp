// Making tweens and sequences, and their settings before they first run.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

using namespace tween::detail;

// ---- creation -------------------------------------------------------------------------------

TweenId TweenSystem::CreateTransformTween(Transform& transform, TweenKind kind, bool local,
                                          const Vec4& end, const Vec4& params, float duration) {
    // The transform's own object is passed as the owner because Cold::Driven resolves the owner to
    // reach the transform at every step; an extra object to watch goes in the link instead.
    const uint32_t index = Allocate(kind, duration, transform.Owner().Id());
    Slot& s = SlotAt(index);
    s.end = end;
    // A blendable move stores its last applied offset here, so it begins at zero. Other kinds keep
    // the caller's numbers: a jump reads x as height and y as hop count, a punch reads x as swings
    // and y as elasticity.
    ColdAt(index).params = kind == TweenKind::BLEND_POSITION ? Vec4(0.0f) : params;
    // Clamped for every kind, since params.x may hold something else, but only POSITION_AXIS uses
    // it, as an index into a Vec3.
    s.axis = static_cast<uint8_t>(std::clamp(static_cast<int>(params.x), 0, 2));
    s.Set(LOCAL, local);
    return {index, s.generation};
}

TweenId TweenSystem::CreateFloat(ObjectId owner, std::function<float()> getter,
                                 std::function<void(float)> setter, float end, float duration) {
    const uint32_t index = Allocate(TweenKind::FLOAT, duration, owner);
    SlotAt(index).end.x = end;
    // The parameters come getter first, while the record is filled setter first.
    ColdAt(index).access = FloatAccess{std::move(setter), std::move(getter)};
    return {index, SlotAt(index).generation};
}

TweenId TweenSystem::CreateVec3(ObjectId owner, std::function<Vec3()> getter,
                                std::function<void(const Vec3&)> setter, const Vec3& end,
                                float duration) {
    const uint32_t index = Allocate(TweenKind::VEC3, duration, owner);
    SlotAt(index).end = Vec4(end, 0.0f);
    ColdAt(index).access = Vec3Access{std::move(setter), std::move(getter)};
    return {index, SlotAt(index).generation};
}

TweenId TweenSystem::CreateColor(ObjectId owner, std::function<Color()> getter,
                                 std::function<void(const Color&)> setter, const Color& end,
                                 float duration, bool alphaOnly) {
    const uint32_t index =
        Allocate(alphaOnly ? TweenKind::FADE : TweenKind::COLOR, duration, owner);
    // A fade uses only the alpha of this; its other channels are read afresh at each step.
    SlotAt(index).end = ToVec4(end);
    ColdAt(index).access = ColorAccess{std::move(setter), std::move(getter)};
    return {index, SlotAt(index).generation};
}

TweenId TweenSystem::CreateSequence(ObjectId owner) {
    const uint32_t index = Allocate(TweenKind::SEQUENCE, 0.0f, owner);
    Slot& s = SlotAt(index);
    // The sequence's own ease warps its timeline; by default it leaves its children's alone.
    s.ease = Ease::LINEAR;
    // Timeline code dereferences this record without a null check, so a sequence needs one before
    // its id is handed out.
    ColdAt(index).sequence = TakeSpare(spareSequences_);
    return {index, s.generation};
}

// ---- settings -------------------------------------------------------------------------------

void TweenSystem::SetEase(TweenId id, Ease ease) {
    if (Slot* s = Find(id)) s->ease = ease;
}

void TweenSystem::SetDelay(TweenId id, float seconds) {
    Slot* s = Find(id);
    if (!s) return;
    // A child's span is worked out from its delay and loops when it joins a sequence, so both
    // should be set before that.
    ColdAt(id.index).delay = std::max(0.0f, seconds);
    s->Set(DELAYED, seconds > 0.0f);
}

void TweenSystem::SetLoops(TweenId id, int count, LoopType type) {
    Slot* s = Find(id);
    if (!s) return;
    // Zero becomes one loop, and any negative count is stored as -1, endless.
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
}

void TweenSystem::SetRealTime(TweenId id, bool realTime) {
    if (Slot* s = Find(id)) s->Set(REAL_TIME, realTime);
}

void TweenSystem::SetRelative(TweenId id, bool relative) {
    // Has an effect only until Capture, which folds the start into the end once.
    if (Slot* s = Find(id)) s->Set(RELATIVE, relative);
}

void TweenSystem::SetLink(TweenId id, const TweenOwner& link) {
    Slot* s = Find(id);
    if (!s) return;
    if (link.IsMissing()) {
        log::Warning("tween: linked to no object; the tween ends");
        MarkDead(id.index);
        return;
    }
    Cold& c = ColdAt(id.index);
    c.link = link.Id();
    // Worked out from both ids, so an empty link still leaves an owner watched.
    s->Set(OWNED, static_cast<bool>(c.owner) || static_cast<bool>(c.link));
}

void TweenSystem::SetCallback(TweenId id, TweenCallback which, TweenAction callback) {
    Slot* s = Find(id);
    if (!s) return;
    // Call tests this flag before it looks at the hook, so the two must change together; an empty
    // callback switches it off.
    s->Set(HookFlag(which), static_cast<bool>(callback));
    Cold& c = ColdAt(id.index);
    if (!c.callbacks) {
        if (!callback) return;
        c.callbacks = TakeSpare(spareCallbacks_);
    }
    // Safe to reach from the running callback itself, because Call has moved that one out of the
    // hook first.
    c.callbacks->hooks[static_cast<int>(which)] = std::move(callback);
}

}  // namespace engine
