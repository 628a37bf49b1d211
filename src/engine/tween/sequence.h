// Handle to a sequence: tweens, intervals and callbacks laid out on one timeline, which then
// plays (with its own delay, loops, ease and callbacks) as a single tween.
#pragma once

#include <algorithm>
#include <utility>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    Sequence(TweenSystem* system, TweenId id) : TweenHandle(system, id) {}

    // The sequence owns what it is given: the child is no longer advanced on its own. A child
    // takes its delay plus all its loops of room (an endless one plays once).
    Sequence& Append(const Tween& tween) { return Add(SequencePlace::APPEND, 0.0f, tween); }
    // At the start, moving everything already there later.
    Sequence& Prepend(const Tween& tween) { return Add(SequencePlace::PREPEND, 0.0f, tween); }
    // Alongside the last tween appended, prepended, joined or inserted.
    Sequence& Join(const Tween& tween) { return Add(SequencePlace::JOIN, 0.0f, tween); }
    Sequence& Insert(float atTime, const Tween& tween) {
        return Add(SequencePlace::INSERT, atTime, tween);
    }
    Sequence& AppendInterval(float seconds) {
        if (system_) system_->SequenceAddInterval(id_, seconds);
        return *this;
    }
    Sequence& AppendCallback(TweenAction fn) { return Callback(-1.0f, std::move(fn)); }
    Sequence& InsertCallback(float atTime, TweenAction fn) {
        return Callback(std::max(0.0f, atTime), std::move(fn));
    }

    // A sequence nests in another one as a tween.
    operator Tween() const { return Tween(system_, id_); }

private:
    Sequence& Add(SequencePlace place, float atTime, const Tween& tween) {
        if (system_ && tween.System() == system_)
            system_->SequenceAdd(id_, place, atTime, tween.Id());
        return *this;
    }
    Sequence& Callback(float atTime, TweenAction fn) {
        if (system_) system_->SequenceAddCallback(id_, atTime, std::move(fn));
        return *this;
    }
};

}  // namespace engine
