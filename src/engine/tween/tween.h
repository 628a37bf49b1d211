// Handle to a tween or sequence: chained settings, queries and control. A handle is a small
// value (pool slot and generation); once its tween ends or is killed every call on it is a
// no-op and it reads inactive.
#pragma once

#include <utility>

#include "engine/tween/ease.h"
#include "engine/tween/tween_owner.h"
#include "engine/tween/tween_system.h"

namespace engine {

template <class Self>
class TweenHandle {
public:
    // Settings, chained. Make them before the tween first runs (for a sequence child, before
    // adding it): the delay, loops and ease of a child fix its place in the sequence.
    Self& SetEase(Ease ease) { return Setting(&TweenSystem::SetEase, ease); }
    Self& SetDelay(float seconds) { return Setting(&TweenSystem::SetDelay, seconds); }
    // count -1 loops until killed.
    Self& SetLoops(int count, LoopType type = LoopType::RESTART) {
        if (system_) system_->SetLoops(id_, count, type);
        return Me();
    }
    // Advances by real time, ignoring the time scale.
    Self& SetRealTime(bool realTime = true) { return Setting(&TweenSystem::SetRealTime, realTime); }
    // The end counts from the start value (end = start + end).
    Self& SetRelative(bool relative = true) { return Setting(&TweenSystem::SetRelative, relative); }
    // A second object or component the tween belongs to besides its owner: it also ends
    // silently once `link` is destroyed, and KillTweensOf(link) kills it. For a transform
    // tween whose callbacks capture another component's `this`, say. A null link ends the
    // tween at once (with a warning), as a destroyed one would; NO_OWNER removes the link.
    Self& SetLink(const TweenOwner& link) { return Setting(&TweenSystem::SetLink, link); }
    // First step after the delay (before start values are taken).
    Self& OnStart(TweenAction fn) { return Hook(TweenCallback::START, std::move(fn)); }
    // Every step, after the value is set.
    Self& OnUpdate(TweenAction fn) { return Hook(TweenCallback::UPDATE, std::move(fn)); }
    Self& OnComplete(TweenAction fn) { return Hook(TweenCallback::COMPLETE, std::move(fn)); }

    bool IsActive() const { return system_ && system_->IsActive(id_); }
    bool IsPlaying() const { return system_ && system_->IsPlaying(id_); }
    // Seconds into the current loop (delay excluded) and the length of one loop.
    float Elapsed() const { return system_ ? system_->Elapsed(id_) : 0.0f; }
    float Duration() const { return system_ ? system_->Duration(id_) : 0.0f; }

    // No further callback runs.
    void Kill() {
        if (system_) system_->Kill(id_);
    }
    // Jumps to the end and runs the completion.
    void Complete() {
        if (system_) system_->Complete(id_);
    }
    void Pause() {
        if (system_) system_->SetPaused(id_, true);
    }
    void Play() {
        if (system_) system_->SetPaused(id_, false);
    }

    TweenId Id() const { return id_; }
    TweenSystem* System() const { return system_; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.system_ == b.system_ && a.id_ == b.id_;
    }

protected:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    TweenId id_;

private:
    Self& Me() { return static_cast<Self&>(*this); }
    template <class Setter, class Value>
    Self& Setting(Setter setter, Value&& value) {
        if (system_) (system_->*setter)(id_, std::forward<Value>(value));
        return Me();
    }
    Self& Hook(TweenCallback which, TweenAction fn) {
        if (system_) system_->SetCallback(id_, which, std::move(fn));
        return Me();
    }
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    Tween(TweenSystem* system, TweenId id) : TweenHandle(system, id) {}
};

}  // namespace engine
