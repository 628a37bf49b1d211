/*
 * Drives coroutines that pause on waits, and holds the component calls that start and stop them. A
 * started routine runs at once; its waits find the scheduler through the promise and park the
 * entry of the routine on top of running_. The physics and frame passes walk the routines in start
 * order and resume those that are due, while a finished routine wakes its waiters through
 * OnFinished. Stopping only marks entries, and CollectStopped frees them. The clock has to show
 * the new frame before ResumeFrameWaits, which passes over waits begun in the current one.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"

namespace engine {

namespace {
RoutineScheduler& SchedulerOf(Routine::Handle h) {
    assert(h.promise().scheduler && "a wait was awaited outside a started routine");
    return *h.promise().scheduler;
}

// The scheduler of the world that made the component's scene; null in a private scene.
RoutineScheduler* SchedulerOf(const Component& component) {
    return component.gameObject->GetScene().Services().routines;
}

void WarnNoScheduler(const Component& component) {
    log::Warning(component.Type().Name() + " on \"" + component.gameObject->Name() +
                 "\" cannot start a routine: its scene belongs to no world");
}
}  // namespace

// ---- Routine and its waits -------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the frame and then keep a handle to it.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning false lets the awaiting routine go on at once, which is StartChild's answer when the
// child has already finished. Release hands the frame to the scheduler.
bool Routine::await_suspend(Handle awaiting) {
    return SchedulerOf(awaiting).StartChild(Release(), awaiting);
}

// The coroutine already counts as suspended here, so OnFinished may destroy the frame this awaiter
// lives in. Nothing may touch the frame after that call.
void Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    SchedulerOf(h).OnFinished(h.promise().id);
}

// Logs and swallows the exception. The coroutine then goes on to its final suspend point, so a
// failed routine wakes its waiters just as a finished one does.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        log::Error("A routine failed with an unknown error");
    }
}

// The lock fails once the scheduler is gone, so an old handle answers false.
bool RoutineHandle::IsRunning() const {
    const std::shared_ptr<RoutineScheduler> s = scheduler_.lock();
    return s && s->IsRunning(*this);
}

// Unlike awaiting a Routine, this sets no parent, so stopping the waiting routine leaves the
// awaited one running.
void RoutineHandle::await_suspend(Routine::Handle awaiting) const {
    SchedulerOf(awaiting).WaitRoutine(awaiting, *this);
}

void NextFrame::await_suspend(Routine::Handle h) const { SchedulerOf(h).WaitNextFrame(h); }
void NextPhysicsStep::await_suspend(Routine::Handle h) const { SchedulerOf(h).WaitPhysicsStep(h); }
void WaitSeconds::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).WaitGameTime(h, seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).WaitRealTime(h, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).WaitCondition(h, condition);
}

// ---- Component routines ------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    RoutineScheduler* s = SchedulerOf(*this);
    if (!s) {
        WarnNoScheduler(*this);
        return {};
    }
    return s->Start(std::move(routine), this);
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    Routine routine = Type().MakeRoutine(*this, name);
    if (!routine) {
        log::Warning(Type().Name() + " on \"" + gameObject->Name() + "\" has no routine \"" +
                     std::string(name) + "\" to start");
        return {};
    }
    RoutineScheduler* s = SchedulerOf(*this);
    if (!s) {
        WarnNoScheduler(*this);
        return {};
    }
    return s->Start(std::move(routine), this, RoutineScheduler::Origin::NAMED, std::string(name));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (RoutineScheduler* s = SchedulerOf(*this)) s->Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
    if (name.empty()) return;  // the empty name would match every routine started by name
    if (RoutineScheduler* s = SchedulerOf(*this))
        s->StopNamed(*this, RoutineScheduler::Origin::NAMED, name);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* s = SchedulerOf(*this)) s->StopAllHostedBy(*this);
}

namespace {
// The name is a string by value because the frame outlives the caller's string_view. The component
// is only a reference, but it is also the host, which Resume checks before each run.
Routine CallAfter(Component& component, std::string method, float delaySeconds) {
    co_await WaitSeconds(delaySeconds);
    component.Type().Invoke(component, method);
}
}  // namespace

void Component::Invoke(std::string_view method, float delaySeconds) {
    if (!Type().HasMethod(method)) {
        log::Warning(Type().Name() + " on \"" + gameObject->Name() + "\" has no method \"" +
                     std::string(method) + "\" to invoke");
        return;
    }
    RoutineScheduler* s = SchedulerOf(*this);
    if (!s) {
        WarnNoScheduler(*this);
        return;
    }
    s->Start(CallAfter(*this, std::string(method), delaySeconds), this,
             RoutineScheduler::Origin::INVOKE, std::string(method));
}

void Component::CancelInvoke(std::string_view method) {
    if (method.empty()) return;  // the empty name would match every pending call
    if (RoutineScheduler* s = SchedulerOf(*this))
        s->StopNamed(*this, RoutineScheduler::Origin::INVOKE, method);
}

void Component::CancelInvoke() {
    if (RoutineScheduler* s = SchedulerOf(*this))
        s->StopNamed(*this, RoutineScheduler::Origin::INVOKE, {});
}

bool Component::IsInvoking(std::string_view method) const {
    const RoutineScheduler* s = SchedulerOf(*this);
    return s && !method.empty() &&
           s->IsNamedRunning(*this, RoutineScheduler::Origin::INVOKE, method);
}

// ---- Scheduler ---------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& clock)
    : clock_(clock), self_(this, [](RoutineScheduler*) {}) {}

// Entries hold plain handles that free nothing, so the frames have to be destroyed here before the
// map goes.
RoutineScheduler::~RoutineScheduler() {
    StopAll();
    CollectStopped();
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

// The innermost executing routine. Its entry survives even if it stops itself, since the stop
// calls collect only when running_ is empty.
RoutineScheduler::Entry* RoutineScheduler::Current() {
    assert(!running_.empty() && "a wait was awaited outside a started routine");
    return Find(running_.back());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.Id());
    return it != entries_.end() && !it->second.stopped;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host, Origin origin,
                                      std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = nextId_++;
    // Both are needed before the first resume, as the waits and the final suspend read them from
    // the promise.
    h.promise().id = id;
    h.promise().scheduler = this;
    Entry entry;
    entry.id = id;
    entry.handle = h;
    entry.host = host;
    entry.hasHost = host != nullptr;
    entry.origin = origin;
    entry.name = std::move(name);
    entries_.emplace(id, std::move(entry));
    order_.push_back(id);
    Resume(*Find(id));
    // Inside another routine, collecting is left for later. The returned handle may name a routine
    // that has already finished; ids are not reused, so IsRunning then answers false.
    if (running_.empty()) CollectStopped();
    return RoutineHandle(id, self_);
}

// Registers the child and runs it nested inside its parent. It takes the parent's host, so it ends
// with the same component, and records the parent so that StopTree reaches it. It has no name of
// its own, so stopping by name reaches it through its parent.
bool RoutineScheduler::StartChild(Routine::Handle child, std::coroutine_handle<> parent) {
    Entry* parentEntry = Current();
    const uint64_t parentId = parentEntry->id;
    const uint64_t id = nextId_++;
    child.promise().id = id;
    child.promise().scheduler = this;
    Entry entry;
    entry.id = id;
    entry.handle = child;
    entry.host = parentEntry->host;
    entry.hasHost = parentEntry->hasHost;
    entry.parent = parentId;
    entries_.emplace(id, std::move(entry));
    order_.push_back(id);
    Resume(*Find(id));
    if (!Find(id)) return false;  // finished at once: the parent goes on without suspending
    // If routine 7 awaits child 8, entry 7 now has awaited = 8, and OnFinished(8) will resume it.
    if (Entry* p = Find(parentId)) {
        p->wait = Wait::ROUTINE;
        p->awaited = id;
    }
    return true;
}

void RoutineScheduler::Resume(Entry& entry) {
    if (entry.stopped) return;
    // The reference is null both for a free routine and for one whose component is gone; hasHost
    // tells them apart.
    if (entry.hasHost && !entry.host) {  // host destroyed
        entry.stopped = true;
        return;
    }
    // Cleared before running, so that OnFinished, called during the run, doesn't take this routine
    // for one still waiting. Dropping the condition also releases what it captured.
    entry.wait = Wait::NONE;
    entry.condition = nullptr;
    const Routine::Handle h = entry.handle;
    running_.push_back(entry.id);
    h.resume();  // may finish (and erase the entry) or start others (and rehash the map)
    running_.pop_back();
}

void RoutineScheduler::OnFinished(uint64_t id) {
    Entry* entry = Find(id);
    if (!entry) return;
    const uint64_t parent = entry->parent;
    const Routine::Handle h = entry->handle;
    // Erased before the frame is destroyed, so the destructors of its locals already find the
    // routine gone.
    entries_.erase(id);
    h.destroy();  // at its final suspend point: safe
    // Wake whoever waits for this one, in start order.
    std::vector<uint64_t> waiters;
    // Ids are gathered first because resuming a waiter can add to order_ or erase another waiter,
    // hence the second look-up below.
    for (uint64_t other : order_) {
        Entry* e = Find(other);
        if (e && !e->stopped && e->wait == Wait::ROUTINE && e->awaited == id)
            waiters.push_back(other);
    }
    (void)parent;
    for (uint64_t w : waiters)
        if (Entry* e = Find(w)) Resume(*e);
}

// Records the wait on the running routine, which is the awaiting one, so the handle goes unused.
// queuedAt comes from the counter that the matching pass compares with, and keeps a wait from
// ending in the same step or frame it began in.
void RoutineScheduler::Park(std::coroutine_handle<>, Wait wait) {
    Entry* e = Current();
    e->wait = wait;
    e->queuedAt = wait == Wait::PHYSICS ? physicsCounter_ : clock_.frameCount;
}

void RoutineScheduler::WaitNextFrame(std::coroutine_handle<> h) { Park(h, Wait::FRAME); }
void RoutineScheduler::WaitPhysicsStep(std::coroutine_handle<> h) { Park(h, Wait::PHYSICS); }

// Durations count from the frame's reading (world.h); a NaN delay counts as none, as in
// Scene::Destroy, instead of never coming due.
void RoutineScheduler::WaitGameTime(std::coroutine_handle<> h, double seconds) {
    Park(h, Wait::GAME_TIME);
    // std::max returns its first argument when the comparison is false, so 0.0 has to come first
    // for NaN to become 0. At time 10, a wait of 0.5 gives 10.5 and one of -3 gives 10.
    Current()->wakeAt = clock_.time + std::max(0.0, seconds);
}

void RoutineScheduler::WaitRealTime(std::coroutine_handle<> h, double seconds) {
    Park(h, Wait::REAL_TIME);
    Current()->wakeAt = clock_.unscaledTime + std::max(0.0, seconds);
}

void RoutineScheduler::WaitCondition(std::coroutine_handle<> h, std::function<bool()> condition) {
    Park(h, Wait::CONDITION);
    Current()->condition = std::move(condition);
}

void RoutineScheduler::WaitRoutine(std::coroutine_handle<> h, RoutineHandle awaited) {
    Park(h, Wait::ROUTINE);
    Current()->awaited = awaited.Id();
}

// Marks the routine and, through the parent ids, the children below it. Nothing is erased, so an
// executing routine carries on to its next wait or its end. Ids start at 1, so the parent value 0
// matches nothing.
void RoutineScheduler::StopTree(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->stopped) return;
    e->stopped = true;
    std::vector<uint64_t> children;
    for (const auto& [otherId, other] : entries_)
        if (other.parent == id) children.push_back(otherId);
    for (uint64_t child : children) StopTree(child);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    StopTree(handle.Id());
    if (running_.empty()) CollectStopped();
}

void RoutineScheduler::StopAllHostedBy(const Component& host) {
    std::vector<uint64_t> hosted;
    for (const auto& [id, e] : entries_)
        if (e.hasHost && e.host.Id() == host.Id()) hosted.push_back(id);
    for (uint64_t id : hosted) StopTree(id);
    if (running_.empty()) CollectStopped();
}

void RoutineScheduler::StopNamed(const Component& host, Origin origin, std::string_view name) {
    std::vector<uint64_t> matching;
    for (const auto& [id, e] : entries_)
        if (e.hasHost && e.host.Id() == host.Id() && e.origin == origin &&
            (name.empty() || e.name == name))
            matching.push_back(id);
    for (uint64_t id : matching) StopTree(id);
    if (running_.empty()) CollectStopped();
}

bool RoutineScheduler::IsNamedRunning(const Component& host, Origin origin,
                                      std::string_view name) const {
    for (const auto& [id, e] : entries_)
        if (!e.stopped && e.hasHost && e.host.Id() == host.Id() && e.origin == origin &&
            e.name == name)
            return true;
    return false;
}

void RoutineScheduler::StopAll() {
    for (auto& [id, e] : entries_) e.stopped = true;
    if (running_.empty()) CollectStopped();
}

// Frames of stopped routines are freed only when no routine is executing, so a routine that
// stops itself (or its parent) is never freed under its own feet.
void RoutineScheduler::CollectStopped() {
    // Entries leave the map first and frames are destroyed after the loop, as the destructors of a
    // frame's locals may call back into the scheduler and change entries_.
    std::vector<Routine::Handle> dead;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // Also drops routines whose host was destroyed without stopping them.
        if (e.stopped || (e.hasHost && !e.host)) {
            dead.push_back(e.handle);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (Routine::Handle h : dead) h.destroy();
    // Also removes the ids of finished routines, which OnFinished leaves behind, and keeps the
    // start order of the rest.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](uint64_t id) { return !entries_.count(id); }),
                 order_.end());
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& ready) {
    // Routines started meanwhile wait for the next pass. The snapshot's storage is kept between
    // passes, so a frame of waiting routines allocates nothing.
    std::vector<uint64_t> snapshot = std::move(snapshot_);
    snapshot.assign(order_.begin(), order_.end());
    for (uint64_t id : snapshot) {
        Entry* e = Find(id);
        if (e && !e->stopped && ready(*e)) Resume(*e);
    }
    snapshot_ = std::move(snapshot);
    CollectStopped();
}

// Counts the step first, then wakes waits begun under a lower count. A wait begun at count 4 is
// resumed by the next pass, step 5; if it waits again it stores 5 and, as 5 < 5 is false, stays
// parked until step 6.
void RoutineScheduler::ResumePhysicsStepWaits() {
    const uint64_t step = ++physicsCounter_;
    ResumeWhere([step](const Entry& e) { return e.wait == Wait::PHYSICS && e.queuedAt < step; });
}

void RoutineScheduler::ResumeFrameWaits() {
    const uint64_t current = clock_.frameCount;
    const double game = clock_.time;
    const double real = clock_.unscaledTime;
    ResumeWhere([current, game, real](const Entry& e) {
        if (e.queuedAt >= current) return false;  // began waiting during this frame
        switch (e.wait) {
            case Wait::FRAME:
                return true;
            case Wait::GAME_TIME:
                return e.wakeAt <= game + Time::EPSILON;
            case Wait::REAL_TIME:
                return e.wakeAt <= real + Time::EPSILON;
            case Wait::CONDITION:
                return e.condition && e.condition();
            // Physics waits and awaited routines are resumed elsewhere. A physics wait's queuedAt
            // counts steps, not frames, but whichever way the check above goes, the answer is
            // false.
            default:
                return false;
        }
    });
}

}  // namespace engine
