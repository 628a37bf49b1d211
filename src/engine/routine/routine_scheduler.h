// Runs the resumable routines: who hosts each one, what it waits for, and when it resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
struct Time;

class RoutineScheduler {
public:
    // Reads the frame number and the clocks from `clock` (the world's), which outlives it.
    explicit RoutineScheduler(const Time& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // How a routine was started: by code, by its registered name, or as a pending Invoke call
    // (named after the method). Named ones can be found and stopped by that name.
    enum class Origin : uint8_t { CODE, NAMED, INVOKE };

    // Runs the routine at once up to its first wait. `host` may be null (a free routine that
    // only StopAll ends).
    RoutineHandle Start(Routine routine, Component* host, Origin origin = Origin::CODE,
                        std::string name = {});
    void Stop(RoutineHandle handle);
    void StopAllHostedBy(const Component& host);
    // Routines of `host` of that origin named `name`; an empty name matches every name.
    void StopNamed(const Component& host, Origin origin, std::string_view name);
    bool IsNamedRunning(const Component& host, Origin origin, std::string_view name) const;
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return entries_.size(); }

    // Frame loop phases.
    void ResumePhysicsStepWaits();
    void ResumeFrameWaits();

    // Called by the waits of the running routine.
    void WaitNextFrame(std::coroutine_handle<> h);
    void WaitPhysicsStep(std::coroutine_handle<> h);
    void WaitGameTime(std::coroutine_handle<> h, double seconds);
    void WaitRealTime(std::coroutine_handle<> h, double seconds);
    void WaitCondition(std::coroutine_handle<> h, std::function<bool()> condition);
    void WaitRoutine(std::coroutine_handle<> h, RoutineHandle awaited);
    // A child started by `co_await Child()`; returns false when it finished at once.
    bool StartChild(Routine::Handle child, std::coroutine_handle<> parent);
    void OnFinished(uint64_t id);

private:
    enum class Wait { NONE, FRAME, PHYSICS, GAME_TIME, REAL_TIME, CONDITION, ROUTINE };
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Ref<Component> host;
        bool hasHost = false;
        Origin origin = Origin::CODE;
        std::string name;
        uint64_t parent = 0;  // a routine awaiting this one as its child
        Wait wait = Wait::NONE;
        double wakeAt = 0.0;
        uint64_t queuedAt = 0;  // frame or physics-step counter when the wait began
        std::function<bool()> condition;
        uint64_t awaited = 0;
        bool stopped = false;
    };

    Entry* Current();
    Entry* Find(uint64_t id);
    void Resume(Entry& entry);
    void Park(std::coroutine_handle<> h, Wait wait);
    void StopTree(uint64_t id);
    void CollectStopped();
    template <class Pred>
    void ResumeWhere(Pred&& ready);

    const Time& clock_;
    // Owns nothing: handles hold it weakly to know whether this scheduler still exists.
    std::shared_ptr<RoutineScheduler> self_;
    uint64_t nextId_ = 1;
    uint64_t physicsCounter_ = 0;
    std::vector<uint64_t> order_;  // start order, for deterministic resumption
    // The entries' nodes come from a pool of their own, so starting a routine allocates
    // nothing once warm.
    std::pmr::unsynchronized_pool_resource entryPool_;
    std::pmr::unordered_map<uint64_t, Entry> entries_{&entryPool_};
    std::vector<uint64_t> running_;   // stack of routines executing right now
    std::vector<uint64_t> snapshot_;  // ResumeWhere's, kept for its storage
};

}  // namespace engine
