// Sequences: laying children and callbacks out on a timeline, and playing that timeline.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

using namespace tween::detail;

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

void TweenSystem::SequenceAddCallback(TweenId sequence, float atTime, TweenAction callback) {
    Slot* s = Find(sequence);
    if (!s || s->kind != TweenKind::SEQUENCE || !callback) return;
    SequenceData& seq = *ColdAt(sequence.index).sequence;
    const float at = atTime < 0.0f ? s->duration : atTime;
    seq.callbacks.push_back(std::move(callback));
    seq.Place({0, 0, at, 0.0f, static_cast<int32_t>(seq.callbacks.size() - 1)});
    s->SetDuration(std::max(s->duration, at));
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
            TweenAction running = std::exchange(callback, nullptr);
            if (running) running();
            if (!seq.callbacks[item.callback]) seq.callbacks[item.callback] = std::move(running);
        } else if (Alive(item.index, item.generation)) {
            ApplyChild(item.index, std::clamp(to - item.start, 0.0f, item.span), forward, silent);
        }
        if (!Alive(index, generation)) return false;
    }
    return true;
}

void TweenSystem::ApplyChild(uint32_t index, float localTime, bool forward, bool silent) {
    Slot& c = SlotAt(index);
    const uint32_t generation = c.generation;
    if (!OwnersAlive(index, c)) {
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
        ApplyChild(item.index, 0.0f, false, true);
        if (!Alive(item.index, item.generation)) continue;
        c.Set(AT_END, false);
        if (c.kind == TweenKind::SEQUENCE) ColdAt(item.index).sequence->fresh = true;
    }
}

}  // namespace engine
