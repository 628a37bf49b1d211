// When a delayed thing fires: begins one at a chosen step of the frame loop, steps a world at a
// chosen frame rate, and reports the frame it fired on beside the clock of every frame, so a
// table test can check it against "the first frame whose clock reached start + delay".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace engine::testing {

// Where the delayed thing begins.
enum class WaitStart {
    BEFORE_FIRST_FRAME,
    BETWEEN_FRAMES,
    START,
    UPDATE,
    FIXED_UPDATE,
    ROUTINE,  // a routine resumed by a frame wait (step 6)
    TWEEN_CALLBACK,
    LATE_UPDATE,
};

inline const char* Name(WaitStart where) {
    switch (where) {
        case WaitStart::BEFORE_FIRST_FRAME:
            return "before the first frame";
        case WaitStart::BETWEEN_FRAMES:
            return "between frames";
        case WaitStart::START:
            return "Start";
        case WaitStart::UPDATE:
            return "Update";
        case WaitStart::FIXED_UPDATE:
            return "FixedUpdate";
        case WaitStart::ROUTINE:
            return "a routine";
        case WaitStart::TWEEN_CALLBACK:
            return "a tween callback";
        case WaitStart::LATE_UPDATE:
            return "LateUpdate";
    }
    return "?";
}

inline constexpr WaitStart ALL_WAIT_STARTS[] = {
    WaitStart::BEFORE_FIRST_FRAME,
    WaitStart::BETWEEN_FRAMES,
    WaitStart::START,
    WaitStart::UPDATE,
    WaitStart::FIXED_UPDATE,
    WaitStart::ROUTINE,
    WaitStart::TWEEN_CALLBACK,
    WaitStart::LATE_UPDATE,
};

struct FrameRate {
    const char* name;
    std::vector<double> deltas;  // real frame deltas, repeated
    float timeScale = 1.0f;
};

inline const std::vector<FrameRate>& FrameRates() {
    static const std::vector<FrameRate> rates = {
        {"30 fps", {1.0 / 30.0}},
        {"60 fps", {1.0 / 60.0}},
        {"uneven", {0.013, 0.041, 0.0166, 0.029, 0.052, 0.0071}},
        {"uneven at time scale 0.5", {0.013, 0.041, 0.0166, 0.029, 0.052, 0.0071}, 0.5f},
    };
    return rates;
}

enum class WaitClock { GAME, REAL };

// Begins the delayed thing with `delay`; it calls `fired` when it fires.
using BeginWait = std::function<void(World&, float delay, std::function<void()> fired)>;

struct WaitRun {
    bool begun = false;
    bool beganInsideFrame = false;  // in one of a frame's steps, not before or between frames
    uint64_t startFrame = 0;        // time.frameCount when it began
    double start = 0.0;             // the clock then
    std::optional<uint64_t> firedFrame;
    bool firedInsideCall = false;
    std::vector<double> clock;  // the clock of each frame, by frame number (0: before any)

    // The frame it is due on: the first after the one it began in (from that one itself when
    // `sameFrame` and it began inside a frame) whose clock has reached start + delay.
    std::optional<uint64_t> DueFrame(float delay, bool sameFrame) const {
        const uint64_t first = startFrame + (sameFrame && beganInsideFrame ? 0 : 1);
        for (uint64_t f = first; f < clock.size(); ++f)
            if (clock[f] + Time::EPSILON >= start + static_cast<double>(delay)) return f;
        return std::nullopt;
    }
};

// Calls `begin` once, at its place, from the frame `armFrame` on.
class WaitStartProbe : public Component {
    TL_COMPONENT(WaitStartProbe)
public:
    WaitStart where = WaitStart::UPDATE;
    uint64_t armFrame = 0;
    std::function<void()> begin;

    void Start() override { Try(WaitStart::START); }
    void FixedUpdate() override { Try(WaitStart::FIXED_UPDATE); }
    void Update() override { Try(WaitStart::UPDATE); }
    void LateUpdate() override { Try(WaitStart::LATE_UPDATE); }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Try(WaitStart::ROUTINE);
        }
    }
    void Try(WaitStart at) {
        if (done_ || at != where || World::Current().time.frameCount < armFrame) return;
        done_ = true;
        begin();
    }

private:
    bool done_ = false;
};

inline WaitRun RunWait(WaitStart where, const FrameRate& rate, WaitClock clock, float delay,
                       const BeginWait& begin) {
    constexpr uint64_t ARM_FRAME = 4;  // late enough that the clocks read more than 0
    constexpr uint64_t MAX_FRAMES = 2000;
    WaitRun run;
    bool recording = true;  // not while the world is torn down (destruction hooks still run)
    World world;
    world.time.timeScale = rate.timeScale;
    auto reading = [&] {
        return clock == WaitClock::GAME ? world.time.time : world.time.unscaledTime;
    };
    bool insideCall = false;
    auto fired = [&run, &world, &insideCall, &recording] {
        if (!recording || run.firedFrame) return;
        run.firedFrame = world.time.frameCount;
        run.firedInsideCall = insideCall;
    };
    bool inFrame = false;
    auto beginNow = [&] {
        run.begun = true;
        run.beganInsideFrame = inFrame;
        run.startFrame = world.time.frameCount;
        run.start = reading();
        insideCall = true;
        begin(world, delay, fired);
        insideCall = false;
    };
    auto makeProbe = [&] {
        auto* probe = world.scene.CreateObject("Probe")->AddComponent<WaitStartProbe>();
        probe->where = where;
        probe->armFrame = ARM_FRAME;
        probe->begin = beginNow;
        return probe;
    };
    if (where != WaitStart::START) {
        WaitStartProbe* probe = makeProbe();
        if (where == WaitStart::ROUTINE) probe->StartRoutine(probe->EveryFrame());
        if (where == WaitStart::TWEEN_CALLBACK) {
            Ref<WaitStartProbe> ref = probe;
            tween::To(probe, [] { return 0.0f; }, [](float) {}, 1.0f, 1000.0f).OnUpdate([ref] {
                if (ref) ref->Try(WaitStart::TWEEN_CALLBACK);
            });
        }
    }
    if (where == WaitStart::BEFORE_FIRST_FRAME) beginNow();
    run.clock.push_back(reading());
    for (uint64_t frame = 1; frame <= MAX_FRAMES && !run.firedFrame; ++frame) {
        if (frame == ARM_FRAME && where == WaitStart::BETWEEN_FRAMES) beginNow();
        if (frame == ARM_FRAME && where == WaitStart::START) makeProbe();  // starts in this frame
        inFrame = true;
        world.Frame(rate.deltas[(frame - 1) % rate.deltas.size()]);
        inFrame = false;
        run.clock.push_back(reading());
    }
    recording = false;
    return run;
}

// The whole table for one kind of delayed thing: every place it can begin, every frame rate,
// every delay. Each run must not fire inside the call that asked for it and must fire on its
// due frame (see WaitRun::DueFrame for `sameFrame`).
inline void ExpectEveryRunFiresWhenDue(const char* kind, WaitClock clock, bool sameFrame,
                                       const std::vector<float>& delays, const BeginWait& begin) {
    for (const FrameRate& rate : FrameRates())
        for (WaitStart where : ALL_WAIT_STARTS)
            for (float delay : delays) {
                SCOPED_TRACE(std::string(kind) + " of " + std::to_string(delay) + " s begun in " +
                             Name(where) + " at " + rate.name);
                const WaitRun run = RunWait(where, rate, clock, delay, begin);
                ASSERT_TRUE(run.begun);
                EXPECT_FALSE(run.firedInsideCall);
                ASSERT_TRUE(run.firedFrame);
                EXPECT_EQ(run.firedFrame, run.DueFrame(delay, sameFrame))
                    << "began on frame " << run.startFrame << " at " << run.start;
            }
}

}  // namespace engine::testing
