// Inside the tween pool: the slot every step reads, the cold record beside it, a sequence's
// timeline, and the look-ups every part of the system leans on. Only the tween system's own
// sources include this; game code goes through tweens.h and tween.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_system.h"

namespace engine::tween::detail {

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
    AT_END = 1 << 6,  // a sequence child that has been shown at its end
    OWNED = 1 << 7,   // an owner or link to watch
    // One per TweenCallback, so a step without callbacks never touches the cold data.
    HAS_START = 1 << 8,
    HAS_UPDATE = 1 << 9,
    HAS_COMPLETE = 1 << 10,
    NESTED = 1 << 11,   // a sequence's child, advanced by it only
    DELAYED = 1 << 12,  // has a delay to wait out before it starts
};

inline uint16_t HookFlag(TweenCallback which) {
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
    TweenAction hooks[3];
};

inline Vec4 ToVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const Vec4& v) {
    Quat q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}
inline Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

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

// A spare record if there is one, else a new one.
template <class Record>
std::unique_ptr<Record> TakeSpare(std::vector<std::unique_ptr<Record>>& spares) {
    if (spares.empty()) return std::make_unique<Record>();
    std::unique_ptr<Record> record = std::move(spares.back());
    spares.pop_back();
    return record;
}

inline const char* KindName(TweenKind kind) {
    return kind == TweenKind::SEQUENCE ? "sequence" : "tween";
}

}  // namespace engine::tween::detail

namespace engine {

// What every step reads, in one cache line; the rest of a tween is in its Cold record.
struct alignas(64) TweenSystem::Slot {
    uint32_t generation = 1;
    tween::detail::State state = tween::detail::State::FREE;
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
    bool IsAlive(uint32_t gen) const {
        return state == tween::detail::State::ALIVE && generation == gen;
    }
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
    std::vector<TweenAction> callbacks;
    float lastStart = 0.0f;  // where Join puts the next child
    float lastTime = 0.0f;   // sequence time shown last
    bool fresh = true;       // nothing shown yet in this loop: items at lastTime still count

    // As made, keeping the storage.
    void Clear() {
        items.clear();
        callbacks.clear();
        lastStart = 0.0f;
        lastTime = 0.0f;
        fresh = true;
    }

    void Place(const Item& item) {
        auto at =
            std::upper_bound(items.begin(), items.end(), item.start,
                             [](float start, const Item& other) { return start < other.start; });
        items.insert(at, item);
    }
};

struct alignas(64) TweenSystem::Cold {
    // First, so a step reads its owners and setter from the record's first cache line.
    ObjectId owner;  // a transform tween's object; the given owner of the others (may be empty)
    ObjectId link;   // a second object the tween ends with (may be empty)
    std::variant<std::monostate, tween::detail::FloatAccess, tween::detail::Vec3Access,
                 tween::detail::ColorAccess>
        access;
    Vec4 params{0.0f};   // per kind; a blendable move keeps its last offset here
    float delay = 0.0f;  // read only until the tween starts (and by its sequence)
    uint32_t parent = tween::detail::NO_PARENT;
    // Made when first needed (from the spares when there are some); given back when the
    // tween is recycled.
    std::unique_ptr<tween::detail::Callbacks> callbacks;
    std::unique_ptr<SequenceData> sequence;

    // For a transform tween only: its owner is the object whose transform it drives.
    GameObject* Driven() const { return static_cast<GameObject*>(Object::Resolve(owner)); }
};

struct TweenSystem::Chunk {
    Slot slots[tween::detail::CHUNK_SIZE];
    Cold cold[tween::detail::CHUNK_SIZE];
};

// Inline: every step of every tween goes through these.

inline TweenSystem::Slot& TweenSystem::SlotAt(uint32_t index) const {
    return chunks_[index >> tween::detail::CHUNK_BITS]->slots[index & tween::detail::CHUNK_MASK];
}

inline TweenSystem::Cold& TweenSystem::ColdAt(uint32_t index) const {
    return chunks_[index >> tween::detail::CHUNK_BITS]->cold[index & tween::detail::CHUNK_MASK];
}

inline bool TweenSystem::Alive(uint32_t index, uint32_t generation) const {
    if ((index >> tween::detail::CHUNK_BITS) >= chunks_.size()) return false;
    return SlotAt(index).IsAlive(generation);
}

inline TweenSystem::Slot* TweenSystem::Find(TweenId id) const {
    return Alive(id.index, id.generation) ? &SlotAt(id.index) : nullptr;
}

inline bool TweenSystem::OwnersAlive(uint32_t index, const Slot& s) const {
    if (!s.Has(tween::detail::OWNED)) return true;
    const Cold& c = ColdAt(index);
    return (!c.owner || Object::Resolve(c.owner)) && (!c.link || Object::Resolve(c.link));
}

}  // namespace engine
