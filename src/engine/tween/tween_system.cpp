#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

constexpr uint32_t CHUNK_BITS = 10;
constexpr uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
constexpr uint32_t CHUNK_MASK = CHUNK_SIZE - 1;
constexpr uint32_t NO_PARENT = UINT32_MAX;
// Frame deltas are summed in float; a few seconds of 1/30 s steps drift by about 1e-6, so a
// tween counts as at its end within this much.
constexpr float TIME_TOLERANCE = 1e-5f;

enum class State : uint8_t { FREE, ALIVE, DEAD };

enum Flag : uint16_t {
    STARTED = 1 << 0,   // the start callback has run
    CAPTURED = 1 << 1,  // start values taken
    PAUSED = 1 << 2,
    REAL_TIME = 1 << 3,
    RELATIVE = 1 << 4,
    LOCAL = 1 << 5,
    AT_END = 1 << 6,    // a sequence child that has been shown at its end
    HAS_REFS = 1 << 7,  // an object or target to watch
    // One per TweenCallback, so a step without callbacks never touches the cold data.
    HAS_START = 1 << 8,
    HAS_UPDATE = 1 << 9,
    HAS_COMPLETE = 1 << 10,
    NESTED = 1 << 11,   // a sequence's child, advanced by it only
    DELAYED = 1 << 12,  // has a delay to wait out before it starts
};

uint16_t HookFlag(TweenCallback which) {
    return static_cast<uint16_t>(HAS_START << static_cast<int>(which));
}

// Setter first: it runs every step, the getter once.
struct FloatAccess {
    std::function<void(float)> set;
    std::function<float()> get;
};
struct Vec3Access {
    std::function<void(const Vec3&)> set;
    std::function<Vec3()> get;
};
struct ColorAccess {
    std::function<void(const Color&)> set;
    std::function<Color()> get;
};

struct Callbacks {
    std::function<void()> hooks[3];
};

Vec4 ToVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const Vec4& v) {
    Quat q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}
Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Eased progress at `time` of a loop of `duration`, played backwards on odd yoyo loops.
struct Progress {
    float raw;    // time fraction, mirrored on backward loops
    float eased;  // through the ease
};
inline Progress ProgressAt(Ease ease, LoopType type, int loop, float time, float duration,
                           float inverseDuration) {
    float u = duration > 0.0f ? std::clamp(time * inverseDuration, 0.0f, 1.0f) : 1.0f;
    if (type == LoopType::YOYO && (loop & 1)) u = 1.0f - u;
    const float e = u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : EvaluateEase(ease, u);
    return {u, e};
}

const char* KindName(TweenKind kind) { return kind == TweenKind::SEQUENCE ? "sequence" : "tween"; }

}  // namespace

// What every step reads, in one cache line; the rest of a tween is in its Cold record.
struct alignas(64) TweenSystem::Slot {
    uint32_t generation = 1;
    State state = State::FREE;
    TweenKind kind = TweenKind::FLOAT;
    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::RESTART;
    uint16_t flags = 0;
    uint8_t axis = 0;
    int32_t loops = 1;  // -1: endless
    int32_t loopIndex = 0;
    float duration = 0.0f;
    float inverseDuration = 0.0f;  // a multiply per step instead of a divide
    // Into the current loop; until the tween starts, the time waited of its delay.
    float elapsed = 0.0f;
    Vec4 start{0.0f};
    Vec4 end{0.0f};

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    void Set(uint16_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool IsAlive(uint32_t gen) const { return state == State::ALIVE && generation == gen; }
    void SetDuration(float seconds) {
        duration = std::max(0.0f, seconds);
        inverseDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    }
};

struct TweenSystem::SequenceData {
    struct Item {
        uint32_t index = 0;
        uint32_t generation = 0;
        float start = 0.0f;
        float span = 0.0f;
        int32_t callback = -1;  // into `callbacks` for a callback item
    };
    // In timeline order (by start, then as added): an item that ends where the next one starts
    // is shown at its end first, so the next takes its start values from there.
    std::vector<Item> items;
    std::vector<std::function<void()>> callbacks;
    float lastStart = 0.0f;  // where Join puts the next child
    float lastTime = 0.0f;   // sequence time shown last
    bool fresh = true;       // nothing shown yet in this loop: items at lastTime still count

    void Place(const Item& item) {
        auto at =
            std::upper_bound(items.begin(), items.end(), item.start,
                             [](float start, const Item& other) { return start < other.start; });
        items.insert(at, item);
    }
};

struct alignas(64) TweenSystem::Cold {
    // First, so a getter/setter step reads the setter from the record's first cache line.
    std::variant<std::monostate, FloatAccess, Vec3Access, ColorAccess> access;
    Ref<GameObject> object;  // whose transform is driven
    Ref<GameObject> target;  // given target: kill-by-target and lifetime
    Vec4 params{0.0f};       // per kind; a blendable move keeps its last offset here
    float delay = 0.0f;      // read only until the tween starts (and by its sequence)
    uint32_t parent = NO_PARENT;
    std::unique_ptr<Callbacks> callbacks;
    std::unique_ptr<SequenceData> sequence;
};

struct TweenSystem::Chunk {
    Slot slots[CHUNK_SIZE];
    Cold cold[CHUNK_SIZE];
};

TweenSystem::TweenSystem() {
    static_assert(sizeof(Slot) == 64, "a step should read one cache line of slot");
}
TweenSystem::~TweenSystem() = default;

TweenSystem::Slot& TweenSystem::SlotAt(uint32_t index) const {
    return chunks_[index >> CHUNK_BITS]->slots[index & CHUNK_MASK];
}

TweenSystem::Cold& TweenSystem::ColdAt(uint32_t index) const {
    return chunks_[index >> CHUNK_BITS]->cold[index & CHUNK_MASK];
}

bool TweenSystem::Alive(uint32_t index, uint32_t generation) const {
    if ((index >> CHUNK_BITS) >= chunks_.size()) return false;
    const Slot& s = SlotAt(index);
    return s.state == State::ALIVE && s.generation == generation;
}

TweenSystem::Slot* TweenSystem::Find(TweenId id) const {
    return Alive(id.index, id.generation) ? &SlotAt(id.index) : nullptr;
}

bool TweenSystem::TargetsAlive(uint32_t index, const Slot& s) const {
    if (!s.Has(HAS_REFS)) return true;
    const Cold& c = ColdAt(index);
    return (!c.object.Id() || c.object.Get()) && (!c.target.Id() || c.target.Get());
}

uint32_t TweenSystem::Allocate(TweenKind kind, float duration) {
    if (free_.empty()) {
        const auto base = static_cast<uint32_t>(chunks_.size() * CHUNK_SIZE);
        chunks_.push_back(std::make_unique<Chunk>());
        // Room for every slot, so recycling never allocates during Advance.
        free_.reserve(chunks_.size() * CHUNK_SIZE);
        order_.reserve(chunks_.size() * CHUNK_SIZE);
        for (uint32_t i = CHUNK_SIZE; i-- > 0;) free_.push_back(base + i);
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = SlotAt(index);
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.state = State::ALIVE;
    Cold& c = ColdAt(index);
    c.object.Reset();
    c.target.Reset();
    c.params = Vec4(0.0f);
    c.delay = 0.0f;
    c.parent = NO_PARENT;
    s.kind = kind;
    s.SetDuration(duration);
    order_.push_back(index);
    ++alive_;
    return index;
}

void TweenSystem::MarkDead(uint32_t index) {
    Slot& s = SlotAt(index);
    if (s.state != State::ALIVE) return;
    s.state = State::DEAD;
    ++s.generation;
    ++deadPending_;
    --alive_;
    if (s.kind != TweenKind::SEQUENCE) return;
    const SequenceData& seq = *ColdAt(index).sequence;
    for (const auto& item : seq.items)
        if (item.callback < 0 && Alive(item.index, item.generation)) MarkDead(item.index);
}

void TweenSystem::Collect() {
    if (deadPending_ == 0) return;
    deadPending_ = 0;
    // Releasing a callback may run destructors that make or kill tweens: walk by index and keep
    // whatever gets appended meanwhile.
    size_t write = 0;
    const size_t count = order_.size();
    for (size_t read = 0; read < count; ++read) {
        const uint32_t index = order_[read];
        Slot& s = SlotAt(index);
        if (s.state != State::DEAD) {
            order_[write++] = index;
            continue;
        }
        s.state = State::FREE;
        Cold& c = ColdAt(index);
        c.access = std::monostate{};
        c.callbacks.reset();
        c.sequence.reset();
        free_.push_back(index);
    }
    for (size_t read = count; read < order_.size(); ++read) order_[write++] = order_[read];
    order_.resize(write);
}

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

// ---- sequences ------------------------------------------------------------------------------

void TweenSystem::SequenceAdd(TweenId sequence, SequencePlace place, float atTime, TweenId child) {
    Slot* seqSlot = Find(sequence);
    if (!seqSlot || seqSlot->kind != TweenKind::SEQUENCE) {
        log::Warning("tween: adding to a sequence that has ended");
        return;
    }
    Slot* c = Find(child);
    if (!c) {
        log::Warning("tween: adding an ended tween to a sequence");
        return;
    }
    Cold& childCold = ColdAt(child.index);
    if (childCold.parent != NO_PARENT) {
        log::Warning("tween: a tween can belong to one sequence only");
        return;
    }
    // Neither the sequence itself nor one that holds it.
    for (uint32_t up = sequence.index; up != NO_PARENT; up = ColdAt(up).parent) {
        if (up == child.index) {
            log::Warning("tween: a sequence cannot hold itself");
            return;
        }
    }
    if (c->loops < 0) {
        log::Warning(std::string("tween: an endless ") + KindName(c->kind) +
                     " plays once inside a sequence");
        c->loops = 1;
    }
    childCold.parent = sequence.index;
    c->Set(NESTED, true);
    c->Set(PAUSED, false);

    SequenceData& seq = *ColdAt(sequence.index).sequence;
    // Its delay plus every loop (an endless child plays once).
    const float span = childCold.delay + c->duration * static_cast<float>(std::max(1, c->loops));
    float start = 0.0f;
    switch (place) {
        case SequencePlace::APPEND:
            start = seqSlot->duration;
            break;
        case SequencePlace::PREPEND:
            for (auto& item : seq.items) item.start += span;
            seqSlot->SetDuration(seqSlot->duration + span);
            start = 0.0f;
            break;
        case SequencePlace::JOIN:
            start = seq.lastStart;
            break;
        case SequencePlace::INSERT:
            start = std::max(0.0f, atTime);
            break;
    }
    seq.lastStart = start;
    const SequenceData::Item item{child.index, child.generation, start, span, -1};
    if (place == SequencePlace::PREPEND)
        seq.items.insert(seq.items.begin(), item);
    else
        seq.Place(item);
    seqSlot->SetDuration(std::max(seqSlot->duration, start + span));
}

void TweenSystem::SequenceAddInterval(TweenId sequence, float seconds) {
    Slot* s = Find(sequence);
    if (s && s->kind == TweenKind::SEQUENCE) s->SetDuration(s->duration + std::max(0.0f, seconds));
}

void TweenSystem::SequenceAddCallback(TweenId sequence, float atTime,
                                      std::function<void()> callback) {
    Slot* s = Find(sequence);
    if (!s || s->kind != TweenKind::SEQUENCE || !callback) return;
    SequenceData& seq = *ColdAt(sequence.index).sequence;
    const float at = atTime < 0.0f ? s->duration : atTime;
    seq.callbacks.push_back(std::move(callback));
    seq.Place({0, 0, at, 0.0f, static_cast<int32_t>(seq.callbacks.size() - 1)});
    s->SetDuration(std::max(s->duration, at));
}

// ---- queries and control --------------------------------------------------------------------

bool TweenSystem::IsActive(TweenId id) const { return Find(id) != nullptr; }

bool TweenSystem::IsPlaying(TweenId id) const {
    const Slot* s = Find(id);
    return s && !s->Has(PAUSED);
}

float TweenSystem::Elapsed(TweenId id) const {
    const Slot* s = Find(id);
    return s && s->Has(STARTED) ? s->elapsed : 0.0f;
}

float TweenSystem::Duration(TweenId id) const {
    const Slot* s = Find(id);
    return s ? s->duration : 0.0f;
}

size_t TweenSystem::ActiveCount() const { return alive_; }

void TweenSystem::Kill(TweenId id) {
    if (Find(id)) MarkDead(id.index);
}

void TweenSystem::SetPaused(TweenId id, bool paused) {
    if (Slot* s = Find(id)) s->Set(PAUSED, paused);
}

void TweenSystem::KillTweensOf(const GameObject* target) {
    if (!target) return;
    const ObjectId id = target->Id();
    for (const uint32_t index : order_) {
        const Cold& c = ColdAt(index);
        if (SlotAt(index).state == State::ALIVE && (c.object.Id() == id || c.target.Id() == id))
            MarkDead(index);
    }
}

void TweenSystem::KillAll() {
    for (const uint32_t index : order_) MarkDead(index);
}

void TweenSystem::Complete(TweenId id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->Has(NESTED)) {
        log::Warning("tween: a tween inside a sequence completes with its sequence");
        return;
    }
    const uint32_t index = id.index;
    const uint32_t generation = id.generation;
    if (!TargetsAlive(index, *s)) {
        MarkDead(index);
        return;
    }
    if (!EnsureStarted(index, generation)) return;
    const int last = s->loops < 0 ? s->loopIndex : s->loops - 1;
    if (!MoveTo(index, generation, last, s->duration, false)) return;
    if (!CallAlive(index, generation, TweenCallback::UPDATE)) return;
    Finish(index);
}

// ---- the frame pass -------------------------------------------------------------------------

void TweenSystem::Advance(float gameDelta, float realDelta) {
    if (advancing_) {
        log::Error("tween: Advance called from inside a tween callback");
        return;
    }
    advancing_ = true;
    // A snapshot of the count: tweens made during the pass start next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        Slot& s = SlotAt(index);
        if (s.state != State::ALIVE || s.Has(NESTED | PAUSED)) continue;
        const float delta = s.Has(REAL_TIME) ? realDelta : gameDelta;
        if (delta > 0.0f) Step(index, s, delta);
    }
    advancing_ = false;
    Collect();
}

void TweenSystem::Step(uint32_t index, Slot& s, float delta) {
    const uint32_t generation = s.generation;
    if (!TargetsAlive(index, s)) {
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
    if (duration <= 0.0f) {
        done = true;
        if (s.loops > 0) loop = s.loops - 1;
    } else if (time + TIME_TOLERANCE >= duration) {
        const int wraps = static_cast<int>(std::floor((time + TIME_TOLERANCE) / duration));
        if (s.loops >= 0 && loop + wraps >= s.loops) {
            done = true;
            loop = s.loops - 1;
            time = duration;
        } else {
            loop += wraps;
            time = std::max(0.0f, time - static_cast<float>(wraps) * duration);
        }
    }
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
        if (!CallAlive(index, generation, TweenCallback::START)) return false;
    }
    if (!s.Has(CAPTURED)) {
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
    GameObject* owner = c.object.Get();
    if (!owner) return false;
    Transform& t = owner->transform;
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
            c.params = Vec4(0.0f);
            break;
        case TweenKind::SCALE:
            s.start = Vec4(t.LocalScale(), 0.0f);
            if (relative) s.end += s.start;
            break;
        case TweenKind::PUNCH_SCALE:
            s.start = Vec4(t.LocalScale(), 0.0f);
            break;
        case TweenKind::ROTATION: {
            const Quat from = local ? t.LocalRotation() : t.Rotation();
            Quat to = ToQuat(s.end);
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
    if (s.kind == TweenKind::SEQUENCE) return MoveSequence(index, generation, loop, time, silent);
    s.loopIndex = loop;
    s.elapsed = time;
    return Render(index, s, generation);
}

// Shows a plain tween at its current loop and time. False if it ended meanwhile (a setter may
// kill it, or its target is gone).
bool TweenSystem::Render(uint32_t index, Slot& s, uint32_t generation) {
    const Progress p =
        ProgressAt(s.ease, s.loopType, s.loopIndex, s.elapsed, s.duration, s.inverseDuration);
    // Mixed rather than start + change * e, so the ends are hit exactly; incremental loops
    // start each loop where the previous one ended.
    const bool incremental = s.loopType == LoopType::INCREMENTAL && s.loopIndex > 0;
    const float loops = incremental ? static_cast<float>(s.loopIndex) : 0.0f;
    Vec4 value = s.start * (1.0f - p.eased) + s.end * p.eased;
    if (incremental) value += (s.end - s.start) * loops;
    Cold& c = ColdAt(index);
    switch (s.kind) {
        case TweenKind::FLOAT:
            if (auto* a = std::get_if<FloatAccess>(&c.access); a && a->set) a->set(value.x);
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
            Color color = a.get ? a.get() : ToColor(s.start);
            if (!s.IsAlive(generation)) return false;
            color.a = value.w;
            a.set(color);
            return s.IsAlive(generation);
        }
        default:
            return RenderTransform(index, s, p.raw, p.eased, value);
    }
}

// Kept apart from the getter/setter path above, which is the one that runs by the thousand.
bool TweenSystem::RenderTransform(uint32_t index, Slot& s, float raw, float eased,
                                  const Vec4& value) {
    Cold& c = ColdAt(index);
    const Progress p{raw, eased};
    const float loops =
        s.loopType == LoopType::INCREMENTAL ? static_cast<float>(s.loopIndex) : 0.0f;
    GameObject* owner = c.object.Get();
    if (!owner) {
        MarkDead(index);
        return false;
    }
    Transform& t = owner->transform;
    const bool local = s.Has(LOCAL);
    switch (s.kind) {
        case TweenKind::POSITION:
            local ? t.SetLocalPosition(Vec3(value)) : t.SetPosition(Vec3(value));
            break;
        case TweenKind::POSITION_AXIS: {
            Vec3 pos = local ? t.LocalPosition() : t.Position();
            pos[s.axis] = value.x;
            local ? t.SetLocalPosition(pos) : t.SetPosition(pos);
            break;
        }
        case TweenKind::BLEND_POSITION: {
            // Only the change since the last step, so other movers (and other blendable moves)
            // keep their share.
            const Vec3 offset = Vec3(s.end) * (loops + p.eased);
            t.SetPosition(t.Position() + (offset - Vec3(c.params)));
            c.params = Vec4(offset, 0.0f);
            break;
        }
        case TweenKind::JUMP: {
            // Hops follow plain time (a parabola per jump); the ground track follows the ease.
            const float jumps = std::max(1.0f, c.params.y);
            const float phase = p.raw * jumps;
            const float hop = phase - std::floor(phase);
            Vec3 pos(value);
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
            t.SetLocalScale(Vec3(s.start) + Vec3(s.end) * (envelope * wave));
            break;
        }
        case TweenKind::ROTATION: {
            const Quat from = ToQuat(s.start);
            const Quat to = ToQuat(s.end);
            Quat q = glm::slerp(from, to, p.eased);
            if (s.loopType == LoopType::INCREMENTAL && s.loopIndex > 0) {
                const Quat step = to * glm::inverse(from);
                const float angle = glm::angle(step);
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
    std::function<void()> running = std::exchange(hook, nullptr);
    running();
    if (!hook) hook = std::move(running);
}

bool TweenSystem::CallAlive(uint32_t index, uint32_t generation, TweenCallback which) {
    Call(index, which);
    return Alive(index, generation);
}

// ---- sequences in motion --------------------------------------------------------------------

namespace {
// Time on a sequence's timeline for (loop, time into it): eased, mirrored on yoyo returns.
float SequenceTime(Ease ease, LoopType type, int loop, float time, float duration) {
    if (duration <= 0.0f) return 0.0f;
    return duration * ProgressAt(ease, type, loop, time, duration, 1.0f / duration).eased;
}
}  // namespace

bool TweenSystem::MoveSequence(uint32_t index, uint32_t generation, int loop, float time,
                               bool silent) {
    Slot& s = SlotAt(index);
    SequenceData& seq = *ColdAt(index).sequence;
    const float duration = s.duration;
    auto at = [&](int k, float t) { return SequenceTime(s.ease, s.loopType, k, t, duration); };
    const int from = s.loopIndex;
    if (loop == from) {
        if (!Span(index, generation, seq.lastTime, at(loop, time), silent)) return false;
    } else if (loop > from) {
        if (!Span(index, generation, seq.lastTime, at(from, duration), silent)) return false;
        for (int k = from + 1; k <= loop; ++k) {
            float begin = at(k, 0.0f);
            if (s.loopType != LoopType::YOYO) {
                // Restart (and incremental, which a sequence treats alike): back to the start
                // values, then play again with every item due once more.
                Rewind(index);
                if (!Alive(index, generation)) return false;
                seq.fresh = true;
                begin = 0.0f;
            }
            if (!Span(index, generation, begin, at(k, k == loop ? time : duration), silent))
                return false;
        }
    } else {
        // Backwards across loops: a looping sequence inside a parent that plays in yoyo.
        if (!Span(index, generation, seq.lastTime, at(from, 0.0f), silent)) return false;
        for (int k = from - 1; k >= loop; --k)
            if (!Span(index, generation, at(k, duration), at(k, k == loop ? time : 0.0f), silent))
                return false;
    }
    s.loopIndex = loop;
    s.elapsed = time;
    return true;
}

// Shows the sequence moving from timeline time `from` to `to`: every item the move passes,
// in timeline order (reverse order when moving back, so the earliest item has the last word).
bool TweenSystem::Span(uint32_t index, uint32_t generation, float from, float to, bool silent) {
    SequenceData& seq = *ColdAt(index).sequence;
    const bool forward = to >= from;
    const bool fresh = seq.fresh;
    seq.fresh = false;
    seq.lastTime = to;
    // Callbacks may add items: work on a snapshot of the count and copies of the items.
    const size_t count = seq.items.size();
    for (size_t j = 0; j < count; ++j) {
        const SequenceData::Item item = seq.items[forward ? j : count - 1 - j];
        const float itemEnd = item.start + item.span;
        // An item due within the tolerance of `to` counts as reached, as a tween's end does.
        const bool passed = forward ? item.start <= to + TIME_TOLERANCE &&
                                          (itemEnd > from || (fresh && itemEnd >= from))
                                    : item.start < from && itemEnd >= to;
        if (!passed) continue;
        if (item.callback >= 0) {
            if (silent) continue;
            auto& callback = seq.callbacks[item.callback];
            std::function<void()> running = std::exchange(callback, nullptr);
            if (running) running();
            if (!seq.callbacks[item.callback]) seq.callbacks[item.callback] = std::move(running);
        } else if (Alive(item.index, item.generation)) {
            RenderChild(item.index, std::clamp(to - item.start, 0.0f, item.span), forward, silent);
        }
        if (!Alive(index, generation)) return false;
    }
    return true;
}

void TweenSystem::RenderChild(uint32_t index, float localTime, bool forward, bool silent) {
    Slot& c = SlotAt(index);
    const uint32_t generation = c.generation;
    if (!TargetsAlive(index, c)) {
        MarkDead(index);
        return;
    }
    float t = localTime - ColdAt(index).delay;
    if (t < 0.0f) {
        if (t < -TIME_TOLERANCE && !c.Has(STARTED)) return;
        t = 0.0f;
    }
    if (!EnsureStarted(index, generation)) return;
    const int loops = std::max(1, c.loops);
    const float duration = c.duration;
    const bool atEnd = t + TIME_TOLERANCE >= duration * static_cast<float>(loops);
    int loop = loops - 1;
    float time = duration;
    if (!atEnd && duration > 0.0f) {
        loop = std::min(static_cast<int>(std::floor(t / duration)), loops - 1);
        time = std::min(t - static_cast<float>(loop) * duration, duration);
    }
    if (!MoveTo(index, generation, loop, time, silent)) return;
    if (!silent && !CallAlive(index, generation, TweenCallback::UPDATE)) return;
    const bool wasAtEnd = c.Has(AT_END);
    c.Set(AT_END, atEnd);
    if (atEnd && !wasAtEnd && forward && !silent) Call(index, TweenCallback::COMPLETE);
}

// Puts every child that has run back to its start, last child first, without callbacks.
void TweenSystem::Rewind(uint32_t index) {
    SequenceData& seq = *ColdAt(index).sequence;
    for (size_t j = seq.items.size(); j-- > 0;) {
        const SequenceData::Item item = seq.items[j];
        if (item.callback >= 0 || !Alive(item.index, item.generation)) continue;
        Slot& c = SlotAt(item.index);
        if (!c.Has(CAPTURED)) continue;
        RenderChild(item.index, 0.0f, false, true);
        if (!Alive(item.index, item.generation)) continue;
        c.Set(AT_END, false);
        if (c.kind == TweenKind::SEQUENCE) ColdAt(item.index).sequence->fresh = true;
    }
}

}  // namespace engine
