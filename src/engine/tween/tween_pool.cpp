// Slots of the pool: handing them out, ending tweens, recycling, queries and kills.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <utility>

namespace engine {

using namespace tween::detail;

TweenSystem::TweenSystem() {
    static_assert(sizeof(Slot) == 64, "a step should read one cache line of slot");
}
TweenSystem::~TweenSystem() = default;

uint32_t TweenSystem::Allocate(TweenKind kind, float duration, ObjectId owner) {
    if (free_.empty()) {
        const auto base = static_cast<uint32_t>(chunks_.size() * CHUNK_SIZE);
        chunks_.push_back(std::make_unique<Chunk>());
        // Room for every slot, so recycling never allocates during Advance.
        free_.reserve(chunks_.size() * CHUNK_SIZE);
        order_.reserve(chunks_.size() * CHUNK_SIZE);
        spareCallbacks_.reserve(chunks_.size() * CHUNK_SIZE);
        spareSequences_.reserve(chunks_.size() * CHUNK_SIZE);
        // Pushed from the highest index down, so the pop below hands out the chunk's lowest slot
        // first: base, then base + 1, and so on.
        for (uint32_t i = CHUNK_SIZE; i-- > 0;) free_.push_back(base + i);
        // Hook records for a busy moment's tweens, made with the chunk: a tween that takes its
        // first hook while more hooked tweens live than ever before finds one waiting.
        constexpr int HOOKED_PER_CHUNK = 32;
        for (int i = 0; i < HOOKED_PER_CHUNK; ++i)
            spareCallbacks_.push_back(std::make_unique<Callbacks>());
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = SlotAt(index);
    // The generation outlives the reset. Starting again from the default could make an old id for
    // this index match the new tween.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.state = State::ALIVE;
    Cold& c = ColdAt(index);
    // Cold fields are reset one by one because Collect() clears only the access, callbacks and
    // sequence of a dead slot; a parent or link left over would tie the new tween to the old one's
    // relations.
    c.owner = owner;
    c.link = {};
    c.params = Vec4(0.0f);
    c.delay = 0.0f;
    c.parent = NO_PARENT;
    s.kind = kind;
    s.Set(OWNED, static_cast<bool>(owner));
    s.SetDuration(duration);
    order_.push_back(index);
    ++alive_;
    return index;
}

// Ends a tween without releasing anything: the slot stays in order_ with its callbacks until
// Collect(), so this can be called while order_ is being walked. The new generation makes existing
// ids stale at once. A repeated call returns early, which keeps the counters right.
void TweenSystem::MarkDead(uint32_t index) {
    Slot& s = SlotAt(index);
    if (s.state != State::ALIVE) return;
    s.state = State::DEAD;
    ++s.generation;
    ++deadPending_;
    --alive_;
    if (s.kind != TweenKind::SEQUENCE) return;
    const SequenceData& seq = *ColdAt(index).sequence;
    // The generation check skips a child that has already ended, whose slot may since have gone to
    // an unrelated tween.
    for (const auto& item : seq.items)
        if (item.callback < 0 && Alive(item.index, item.generation)) MarkDead(item.index);
}

void TweenSystem::Collect() {
    if (deadPending_ == 0) return;
    // Zeroed before the walk, so a tween killed by a destructor during it is still counted for the
    // next call.
    deadPending_ = 0;
    // Releasing a callback may run destructors that make or kill tweens: walk by index and keep
    // whatever gets appended meanwhile.
    size_t write = 0;
    const size_t count = order_.size();
    for (size_t read = 0; read < count; ++read) {
        const uint32_t index = order_[read];
        Slot& s = SlotAt(index);
        if (s.state != State::DEAD) {
            // Survivors slide down in place, keeping their order: with [4, 7, 9] and 7 dead, 9
            // moves to position 1.
            order_[write++] = index;
            continue;
        }
        s.state = State::FREE;
        Cold& c = ColdAt(index);
        c.access = std::monostate{};
        if (c.callbacks) {
            for (auto& hook : c.callbacks->hooks) hook = nullptr;
            spareCallbacks_.push_back(std::move(c.callbacks));
        }
        if (c.sequence) {
            c.sequence->Clear();
            spareSequences_.push_back(std::move(c.sequence));
        }
        // Listed as free only after its contents are released, so a destructor above that makes a
        // tween cannot be given this half-cleared slot.
        free_.push_back(index);
    }
    for (size_t read = count; read < order_.size(); ++read) order_[write++] = order_[read];
    order_.resize(write);
}

// ---- queries and control --------------------------------------------------------------------

bool TweenSystem::IsActive(TweenId id) const { return Find(id) != nullptr; }

bool TweenSystem::IsPlaying(TweenId id) const {
    const Slot* s = Find(id);
    // A tween still waiting out its delay counts as playing; only the pause flag matters here.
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

void TweenSystem::KillTweensOf(const Object* target) {
    if (!target) return;
    const ObjectId id = target->Id();
    for (const uint32_t index : order_) {
        const Cold& c = ColdAt(index);
        // The state is checked because a dead slot keeps its owner and link until it is reused.
        if (SlotAt(index).state == State::ALIVE && (c.owner == id || c.link == id)) MarkDead(index);
    }
}

void TweenSystem::KillAll() {
    for (const uint32_t index : order_) MarkDead(index);
}

}  // namespace engine
