// The frame pass and a plain tween's step: its delay, start, start values, the value it sets
// each step, and its callbacks.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "engine/platform/log.h"

namespace engine {

using namespace tween::detail;

// ---- the frame pass -------------------------------------------------------------------------

void TweenSystem::Advance(float gameDelta, float realDelta) {
    // A nested pass would step tweens twice and let Collect compact order_ under the outer loop.
    if (advancing_) {
        log::Error("tween: Advance called from inside a tween callback");
        return;
    }
    advancing_ = true;
    // A snapshot of the count: tweens made during the pass start next frame.
    const size_t count = order_.size();
    // Walked by index, because a callback may make tweens and so grow order_ during the loop.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        Slot& s = SlotAt(index);
        // Has is true when either bit is set: a nested child moves only through its sequence, and
        // a paused tween keeps its time.
        if (s.state != State::ALIVE || s.Has(NESTED | PAUSED)) continue;
        const float delta = s.Has(REAL_TIME) ? realDelta : gameDelta;
        // With a game delta of zero, game-time tweens stand still while real-time ones go on.
        if (delta > 0.0f) Step(index, s, delta);
    }
    advancing_ = false;
    // Dead slots are recycled after the loop, so a slot cannot pass to another tween while a step
    // still holds a reference to it.
    Collect();
}

void TweenSystem::Step(uint32_t index, Slot& s, float delta) {
    // Taken before any user code runs. MarkDead raises the slot's generation, so a later check
    // against this value shows that the tween has ended.
    const uint32_t generation = s.generation;
    // Comes before the delay, so a waiting tween also ends with its owner, and without a complete
    // callback.
    if (!OwnersAlive(index, s)) {
        MarkDead(index);
        return;
    }
    if (!s.Has(STARTED) && s.Has(DELAYED)) {
        // Waiting out the delay; what is left of this frame's delta then plays.
        const float delay = ColdAt(index).delay;
        const float waited = s.elapsed + delta;
        if (waited + TIME_TOLERANCE < delay) {
            s.elapsed = waited;
            return;
        }
        // With a delay of 0.5, 0.48 waited and a delta of 0.03, the tween starts now and plays
        // 0.01. The max covers a wait accepted slightly short of the delay by the tolerance.
        delta = std::max(0.0f, waited - delay);
        s.elapsed = 0.0f;
    }
    if ((s.flags & (STARTED | CAPTURED)) != (STARTED | CAPTURED) &&
        !EnsureStarted(index, generation))
        return;

    int loop = s.loopIndex;
    float time = s.elapsed + delta;
    bool done = false;
    const float duration = s.duration;
    // Ends in its first step, even when endless, and keeps the division below away from zero.
    if (duration <= 0.0f) {
        done = true;
        if (s.loops > 0) loop = s.loops - 1;
    } else if (time + TIME_TOLERANCE >= duration) {
        // One long delta may cross several loops. With duration 0.5 and time 1.2 from loop 0,
        // wraps is 2: three loops continue in loop 2 at 0.2, while two loops end in loop 1 at 0.5.
        const int wraps = static_cast<int>(std::floor((time + TIME_TOLERANCE) / duration));
        if (s.loops >= 0 && loop + wraps >= s.loops) {
            done = true;
            loop = s.loops - 1;
            time = duration;
        } else {
            loop += wraps;
            // The tolerance can count a wrap just before the loop's end, which would leave a tiny
            // negative time.
            time = std::max(0.0f, time - static_cast<float>(wraps) * duration);
        }
    }
    // After a false result the tween has ended, so neither update nor complete may follow.
    if (!MoveTo(index, generation, loop, time, false)) return;
    if (s.Has(HAS_UPDATE) && !CallAlive(index, generation, TweenCallback::UPDATE)) return;
    if (done) Finish(index);
}

bool TweenSystem::EnsureStarted(uint32_t index, uint32_t generation) {
    Slot& s = SlotAt(index);
    if (!s.Has(STARTED)) {
        // Flagged first, so a start callback that completes its own tween does not recurse.
        s.Set(STARTED, true);
        s.elapsed = 0.0f;
        // Runs before Capture, so whatever the start callback changes is already in the start
        // values.
        if (!CallAlive(index, generation, TweenCallback::START)) return false;
    }
    if (!s.Has(CAPTURED)) {
        // Fails only when a transform tween's object is gone.
        if (!Capture(index)) {
            MarkDead(index);
            return false;
        }
        s.Set(CAPTURED, true);
        return s.IsAlive(generation);  // a getter may have ended it
    }
    return true;
}

// Start values, taken when the tween first runs; a relative end becomes start + end.
bool TweenSystem::Capture(uint32_t index) {
    Slot& s = SlotAt(index);
    const bool relative = s.Has(RELATIVE);
    const bool local = s.Has(LOCAL);
    Cold& c = ColdAt(index);
    switch (s.kind) {
        case TweenKind::FLOAT: {
            auto& a = std::get<FloatAccess>(c.access);
            // Without a getter the start is zero; a colour without one starts at opaque white.
            s.start = Vec4(a.get ? a.get() : 0.0f, 0.0f, 0.0f, 0.0f);
            if (relative) s.end.x += s.start.x;
            return true;
        }
        case TweenKind::VEC3: {
            auto& a = std::get<Vec3Access>(c.access);
            s.start = Vec4(a.get ? a.get() : Vec3(0.0f), 0.0f);
            if (relative) s.end += s.start;
            return true;
        }
        case TweenKind::COLOR:
        case TweenKind::FADE: {
            auto& a = std::get<ColorAccess>(c.access);
            s.start = a.get ? ToVec4(a.get()) : Vec4(1.0f);
            if (relative) s.end += s.start;
            return true;
        }
        case TweenKind::SEQUENCE:
            return true;
        default:
            break;
    }
    GameObject* driven = c.Driven();
    // The remaining kinds all drive a transform and cannot start without their object.
    if (!driven) return false;
    Transform& t = driven->transform;
    switch (s.kind) {
        case TweenKind::POSITION:
        case TweenKind::JUMP:
            s.start = Vec4(local ? t.LocalPosition() : t.Position(), 0.0f);
            if (relative) s.end += s.start;
            break;
        case TweenKind::POSITION_AXIS:
            s.start.x = (local ? t.LocalPosition() : t.Position())[s.axis];
            if (relative) s.end.x += s.start.x;
            break;
        case TweenKind::BLEND_POSITION:
            // No start is needed: the end is already an offset from wherever the object is, so the
            // relative flag changes nothing here.
            c.params = Vec4(0.0f);
            break;
        case TweenKind::SCALE:
            s.start = Vec4(t.LocalScale(), 0.0f);
            if (relative) s.end += s.start;
            break;
        case TweenKind::PUNCH_SCALE:
            // The end holds the size of the swing rather than a scale to reach, so it is never
            // made relative.
            s.start = Vec4(t.LocalScale(), 0.0f);
            break;
        case TweenKind::ROTATION: {
            const Quat from = local ? t.LocalRotation() : t.Rotation();
            Quat to = ToQuat(s.end);
            // Multiplied on the right, so the relative turn is about the object's own axes as it
            // stands at the start.
            if (relative) to = from * to;
            // The shorter way round.
            if (glm::dot(from, to) < 0.0f) to = -to;
            s.start = ToVec4(from);
            s.end = ToVec4(to);
            break;
        }
        case TweenKind::ROTATION_EULER: {
            const Vec3 from = local ? t.LocalEulerAngles() : t.EulerAngles();
            s.start = Vec4(from, 0.0f);
            // The end is an amount to turn, added to the start with or without the relative flag.
            // Kept as angles, it can make a whole turn or more, which a slerp between two
            // rotations cannot.
            s.end = Vec4(from + Vec3(s.end), 0.0f);
            break;
        }
        default:
            break;
    }
    return true;
}

bool TweenSystem::MoveTo(uint32_t index, uint32_t generation, int loop, float time, bool silent) {
    Slot& s = SlotAt(index);
    // A sequence stores its own loop and time, since it needs the old ones to know which items it
    // passes. Only sequences use silent; a plain tween sets its value either way.
    if (s.kind == TweenKind::SEQUENCE) return MoveSequence(index, generation, loop, time, silent);
    s.loopIndex = loop;
    s.elapsed = time;
    return Apply(index, s, generation);
}

// Sets a plain tween's value for its current loop and time. False if it ended meanwhile (a setter
// may kill it, or its owner is gone).
bool TweenSystem::Apply(uint32_t index, Slot& s, uint32_t generation) {
    const Progress p =
        ProgressAt(s.ease, s.loopType, s.loopIndex, s.elapsed, s.duration, s.inverseDuration);
    // Mixed rather than start + change * e, so the ends are hit exactly; incremental loops
    // start each loop where the previous one ended.
    const bool incremental = s.loopType == LoopType::INCREMENTAL && s.loopIndex > 0;
    const float loops = incremental ? static_cast<float>(s.loopIndex) : 0.0f;
    Vec4 value = s.start * (1.0f - p.eased) + s.end * p.eased;
    // With start 2, end 5, loop index 2 and eased 0.5, the mix gives 3.5 and this adds 3 * 2, so
    // the value is 9.5.
    if (incremental) value += (s.end - s.start) * loops;
    Cold& c = ColdAt(index);
    switch (s.kind) {
        case TweenKind::FLOAT:
            if (auto* a = std::get_if<FloatAccess>(&c.access); a && a->set) a->set(value.x);
            // The setter may have killed the tween. Its access record stays in place until
            // Collect, so the setter is not destroyed while it runs.
            return s.IsAlive(generation);
        case TweenKind::VEC3:
            if (auto* a = std::get_if<Vec3Access>(&c.access); a && a->set) a->set(Vec3(value));
            return s.IsAlive(generation);
        case TweenKind::COLOR:
            if (auto* a = std::get_if<ColorAccess>(&c.access); a && a->set) a->set(ToColor(value));
            return s.IsAlive(generation);
        case TweenKind::FADE: {
            auto& a = std::get<ColorAccess>(c.access);
            if (!a.set) return true;
            // Read at every step, so changes others make to red, green and blue survive; only
            // alpha is replaced.
            Color color = a.get ? a.get() : ToColor(s.start);
            if (!s.IsAlive(generation)) return false;
            color.a = value.w;
            a.set(color);
            return s.IsAlive(generation);
        }
        default:
            return ApplyTransform(index, s, p.raw, p.eased, value);
    }
}

// Kept apart from the getter/setter path above, which is the one that runs by the thousand.
bool TweenSystem::ApplyTransform(uint32_t index, Slot& s, float raw, float eased,
                                 const Vec4& value) {
    Cold& c = ColdAt(index);
    const Progress p{raw, eased};
    const float loops =
        s.loopType == LoopType::INCREMENTAL ? static_cast<float>(s.loopIndex) : 0.0f;
    GameObject* driven = c.Driven();
    // Looked up again although Step checked the owners, because a start callback may have
    // destroyed the object since.
    if (!driven) {
        MarkDead(index);
        return false;
    }
    Transform& t = driven->transform;
    const bool local = s.Has(LOCAL);
    switch (s.kind) {
        case TweenKind::POSITION:
            local ? t.SetLocalPosition(Vec3(value)) : t.SetPosition(Vec3(value));
            break;
        case TweenKind::POSITION_AXIS: {
            // The other two axes are read now, so another tween or game code can move them
            // meanwhile.
            Vec3 pos = local ? t.LocalPosition() : t.Position();
            pos[s.axis] = value.x;
            local ? t.SetLocalPosition(pos) : t.SetPosition(pos);
            break;
        }
        case TweenKind::BLEND_POSITION: {
            // Only the change since the last step, so other movers (and other blendable moves)
            // keep their share.
            const Vec3 offset = Vec3(s.end) * (loops + p.eased);
            // With an end of 4, eased going from 0.25 to 0.5 moves the offset from 1 to 2, so 1 is
            // added. When a restart loop wraps, the change is negative and takes the earlier move
            // back.
            const Vec3 change = offset - Vec3(c.params);
            local ? t.SetLocalPosition(t.LocalPosition() + change)
                  : t.SetPosition(t.Position() + change);
            c.params = Vec4(offset, 0.0f);
            break;
        }
        case TweenKind::JUMP: {
            // Hops follow plain time (a parabola per jump); the ground track follows the ease.
            const float jumps = std::max(1.0f, c.params.y);
            const float phase = p.raw * jumps;
            const float hop = phase - std::floor(phase);
            Vec3 pos(value);
            // The parabola is zero at both ends of a hop and reaches the full height halfway. With
            // height 2, three jumps and raw 0.5, phase is 1.5 and hop 0.5, which adds 2.
            pos.y += c.params.x * 4.0f * hop * (1.0f - hop);
            local ? t.SetLocalPosition(pos) : t.SetPosition(pos);
            break;
        }
        case TweenKind::SCALE:
            t.SetLocalScale(Vec3(value));
            break;
        case TweenKind::PUNCH_SCALE: {
            // A decaying swing around the start; elasticity scales the swings past it.
            const float vibrato = std::max(1.0f, c.params.x);
            float wave = std::sin(2.0f * PI * vibrato * p.eased);
            if (wave < 0.0f) wave *= std::clamp(c.params.y, 0.0f, 1.0f);
            const float envelope = 1.0f - p.eased;
            // The envelope reaches zero at eased 1, so the scale comes back to its start.
            t.SetLocalScale(Vec3(s.start) + Vec3(s.end) * (envelope * wave));
            break;
        }
        case TweenKind::ROTATION: {
            const Quat from = ToQuat(s.start);
            const Quat to = ToQuat(s.end);
            Quat q = glm::slerp(from, to, p.eased);
            if (s.loopType == LoopType::INCREMENTAL && s.loopIndex > 0) {
                // The turn of one loop, repeated once per finished loop in front of the slerp: at
                // 90 degrees a loop, loop index 2 adds 180.
                const Quat step = to * glm::inverse(from);
                const float angle = glm::angle(step);
                // A turn this small has no dependable axis, and repeating it would hardly show.
                if (angle > 1e-6f)
                    q = glm::angleAxis(angle * static_cast<float>(s.loopIndex), glm::axis(step)) *
                        q;
            }
            q = glm::normalize(q);
            local ? t.SetLocalRotation(q) : t.SetRotation(q);
            break;
        }
        case TweenKind::ROTATION_EULER: {
            const Quat q = EulerToQuat(Vec3(value));
            local ? t.SetLocalRotation(q) : t.SetRotation(q);
            break;
        }
        default:
            break;
    }
    return true;
}

void TweenSystem::Finish(uint32_t index) {
    // Dead before the callback runs, so its id is no longer active there and completing it again
    // does nothing. The hooks stay until Collect, so Call still finds them.
    MarkDead(index);
    Call(index, TweenCallback::COMPLETE);
}

void TweenSystem::Call(uint32_t index, TweenCallback which) {
    if (!SlotAt(index).Has(HookFlag(which))) return;
    Callbacks* callbacks = ColdAt(index).callbacks.get();
    if (!callbacks) return;
    auto& hook = callbacks->hooks[static_cast<int>(which)];
    if (!hook) return;
    // Held outside the slot while it runs, so the callback may replace itself safely.
    TweenAction running = std::exchange(hook, nullptr);
    running();
    // Put back only if the callback set no replacement. If it cleared itself, the callable returns
    // but its flag is off, so it does not run again.
    if (!hook) hook = std::move(running);
}

bool TweenSystem::CallAlive(uint32_t index, uint32_t generation, TweenCallback which) {
    Call(index, which);
    return Alive(index, generation);
}

// ---- completing on demand ------------------------------------------------------------------

void TweenSystem::Complete(TweenId id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->Has(NESTED)) {
        log::Warning("tween: a tween inside a sequence completes with its sequence");
        return;
    }
    // Neither a pause nor a remaining delay is checked from here on, so a paused or waiting tween
    // completes too.
    const uint32_t index = id.index;
    const uint32_t generation = id.generation;
    if (!OwnersAlive(index, *s)) {
        MarkDead(index);
        return;
    }
    if (!EnsureStarted(index, generation)) return;
    // An endless tween ends with its current loop, a counted one with its last. A yoyo of two
    // loops therefore finishes at its start value, because loop index 1 plays backwards.
    const int last = s->loops < 0 ? s->loopIndex : s->loops - 1;
    if (!MoveTo(index, generation, last, s->duration, false)) return;
    if (!CallAlive(index, generation, TweenCallback::UPDATE)) return;
    Finish(index);
}

}  // namespace engine
