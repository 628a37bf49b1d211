// The tween pool: every live tween and sequence, advanced once per frame in creation order.
//
// Tweens live in fixed-size chunks of slots (addresses never move, so a callback may create
// tweens while one is running). Each slot is one cache line of what every step reads, beside a
// cold record (owners, setter, callbacks, sequence layout) that a plain step touches only for
// its owners and setter. A handle is (slot, generation); a slot's generation moves on when its
// tween ends, so handles to it read inactive. Ended slots are recycled at the end of Advance,
// never in the middle of a pass, and no step allocates. Tweens are made with tweens.h; handles
// are in tween.h. The private section below says which file holds which part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/inline_function.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_owner.h"

namespace engine {

class Transform;
namespace tween::detail {
struct Callbacks;
}

// What happens when a loop ends: start over, play backwards, or start over from the end.
enum class LoopType : uint8_t { RESTART, YOYO, INCREMENTAL };

// What a tween drives; the functions of tweens.h choose one.
enum class TweenKind : uint8_t {
    POSITION,        // world or local position to an end
    POSITION_AXIS,   // one axis of it; params.x is the axis
    BLEND_POSITION,  // world or local position, adding its change each step
    JUMP,            // world or local position with hops; params: power, jumps
    SCALE,           // local scale to an end
    PUNCH_SCALE,     // local scale shaking back to the start; params: vibrato, elasticity
    ROTATION,        // world or local rotation to an end by the shortest path
    ROTATION_EULER,  // world or local rotation by an Euler delta (may turn past 180 degrees)
    FLOAT,           // getter/setter pairs
    VEC3,
    COLOR,
    FADE,  // alpha of a colour getter/setter
    SEQUENCE,
};

enum class TweenCallback : uint8_t { START, UPDATE, COMPLETE };

// What a tween or sequence calls back. A callable of a few handles and values is kept inside,
// so making a tween with callbacks allocates nothing once the pool is warm.
using TweenAction = InlineFunction<void()>;

// Where a sequence puts a child.
enum class SequencePlace : uint8_t { APPEND, PREPEND, JOIN, INSERT };

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Step 7 of the frame: game-time tweens by gameDelta, real-time ones by realDelta. Tweens
    // made during the pass wait for the next one.
    void Advance(float gameDelta, float realDelta);

    // Creation. `end` and `params` are read per kind (see TweenKind); Vec3 values use xyz, a
    // quaternion end is (x, y, z, w). A transform tween is owned by the transform's object; the
    // others by `owner` (an object or component; empty for none). A tween ends silently, with
    // no further setter or callback, once its owner is destroyed.
    TweenId CreateTransformTween(Transform& transform, TweenKind kind, bool local, const Vec4& end,
                                 const Vec4& params, float duration);
    TweenId CreateFloat(ObjectId owner, std::function<float()> getter,
                        std::function<void(float)> setter, float end, float duration);
    TweenId CreateVec3(ObjectId owner, std::function<Vec3()> getter,
                       std::function<void(const Vec3&)> setter, const Vec3& end, float duration);
    // With `alphaOnly`, only the alpha of `end` is used and the other channels are left as the
    // getter reads them each step.
    TweenId CreateColor(ObjectId owner, std::function<Color()> getter,
                        std::function<void(const Color&)> setter, const Color& end, float duration,
                        bool alphaOnly);
    TweenId CreateSequence(ObjectId owner);

    // Settings. They take effect if made before the tween first runs (before it is added to a
    // sequence, for a child). Calls on an ended tween do nothing.
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    // count -1 loops until killed; 0 counts as 1.
    void SetLoops(TweenId id, int count, LoopType type);
    void SetRealTime(TweenId id, bool realTime);
    void SetRelative(TweenId id, bool relative);
    // A second object or component the tween ends with, besides its owner. A missing link
    // ends the tween (with a warning); NO_OWNER removes the link.
    void SetLink(TweenId id, const TweenOwner& link);
    void SetCallback(TweenId id, TweenCallback which, TweenAction callback);

    // Sequences. A child belongs to the sequence from then on and is advanced only by it.
    void SequenceAdd(TweenId sequence, SequencePlace place, float atTime, TweenId child);
    void SequenceAddInterval(TweenId sequence, float seconds);
    // atTime < 0 appends at the current end.
    void SequenceAddCallback(TweenId sequence, float atTime, TweenAction callback);

    // Queries.
    bool IsActive(TweenId id) const;
    bool IsPlaying(TweenId id) const;
    float Elapsed(TweenId id) const;   // seconds into the current loop, delay excluded
    float Duration(TweenId id) const;  // of one loop
    size_t ActiveCount() const;        // live tweens, sequence children included

    // Control. Kill runs no further callback; Complete jumps to the end (the end of the
    // current loop when endless) and runs the completion.
    void Kill(TweenId id);
    void Complete(TweenId id);
    void SetPaused(TweenId id, bool paused);
    // Tweens owned by or linked to `target`; for a game object that includes every tween of
    // its transform. Tweens owned by its components are theirs, not its.
    void KillTweensOf(const Object* target);
    void KillAll();

private:
    // Layouts in tween_pool.h.
    struct Slot;
    struct Cold;
    struct Chunk;
    struct SequenceData;

    // The pool (tween_pool.h, tween_pool.cpp).
    Slot& SlotAt(uint32_t index) const;
    Cold& ColdAt(uint32_t index) const;
    Slot* Find(TweenId id) const;
    bool Alive(uint32_t index, uint32_t generation) const;
    bool OwnersAlive(uint32_t index, const Slot& slot) const;
    uint32_t Allocate(TweenKind kind, float duration, ObjectId owner);
    void MarkDead(uint32_t index);
    void Collect();

    // A plain tween's step (tween_step.cpp). Apply sets the value for the current loop and
    // time on what the tween drives; false if the tween ended meanwhile.
    void Step(uint32_t index, Slot& slot, float delta);
    bool EnsureStarted(uint32_t index, uint32_t generation);
    bool Capture(uint32_t index);
    bool MoveTo(uint32_t index, uint32_t generation, int loop, float time, bool silent);
    bool Apply(uint32_t index, Slot& slot, uint32_t generation);
    bool ApplyTransform(uint32_t index, Slot& slot, float raw, float eased, const Vec4& value);
    void Finish(uint32_t index);
    void Call(uint32_t index, TweenCallback which);
    bool CallAlive(uint32_t index, uint32_t generation, TweenCallback which);

    // Sequences in motion (sequence_timeline.cpp).
    bool MoveSequence(uint32_t index, uint32_t generation, int loop, float time, bool silent);
    bool Span(uint32_t index, uint32_t generation, float from, float to, bool silent);
    void ApplyChild(uint32_t index, float localTime, bool forward, bool silent);
    void Rewind(uint32_t index);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> order_;  // live slots in creation order
    std::vector<uint32_t> free_;
    // Callback and sequence records of ended tweens, emptied, for the next tweens that need
    // them: a record goes wherever a new tween is, not only to its old slot.
    std::vector<std::unique_ptr<tween::detail::Callbacks>> spareCallbacks_;
    std::vector<std::unique_ptr<SequenceData>> spareSequences_;
    size_t deadPending_ = 0;  // ended slots still in order_
    size_t alive_ = 0;
    bool advancing_ = false;
};

// The system that takes the tweens with no scene to find one through: those made with
// NO_OWNER, or for an owner already destroyed (they end at their first step). Every other tween
// goes to the system of its owner's or its target's scene. The newest World makes its own the
// host and puts the previous World's back when it goes.
TweenSystem* OwnerlessTweenHost();
// Returns the host it replaces.
TweenSystem* SetOwnerlessTweenHost(TweenSystem* host);

}  // namespace engine
