// Resumable routines on C++20 coroutines: long operations that yield to the frame loop.
//
//   engine::Routine Loader::Boot() {
//       co_await engine::NextPhysicsStep();
//       co_await engine::WaitSeconds(0.5f);
//       co_await OtherRoutine();          // runs it (same host) and waits for it to end
//   }
//   component->StartRoutine(Boot());     // runs at once up to the first wait
//
// A routine belongs to the component that started it: it stops when that component is
// destroyed or its object deactivated. A stopped routine never resumes.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        uint64_t id = 0;  // set when started
        // The scheduler running it, set when started: its waits and children go there.
        RoutineScheduler* scheduler = nullptr;
        // Frames come from a pool (routine_frames.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await Child()`: starts the child under the awaiting routine's host and waits for it.
    bool await_ready() const { return !handle_; }
    bool await_suspend(Handle awaiting);
    void await_resume() const {}

private:
    Handle handle_;
};

// Identifies a started routine; awaiting it waits for that routine to end. It outlives its
// scheduler safely: then it reads as not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.id_ == b.id_ && !a.scheduler_.owner_before(b.scheduler_) &&
               !b.scheduler_.owner_before(a.scheduler_);
    }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const {}

private:
    friend class RoutineScheduler;
    RoutineHandle(uint64_t id, std::weak_ptr<RoutineScheduler> scheduler)
        : id_(id), scheduler_(std::move(scheduler)) {}

    uint64_t id_ = 0;
    std::weak_ptr<RoutineScheduler> scheduler_;
};

// Waits. Each resumes at its own phase of the frame loop, on the scheduler running the routine
// that awaits it (so they can be awaited only inside a Routine).
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct NextPhysicsStep {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Seconds of game time (stands still while the time scale is 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Seconds of real time (ignores the time scale).
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Checked once per frame, with the frame waits.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

}  // namespace engine
