// The clocks of one world: game time (scaled), real time, the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr double FIXED_STEP = 0.02;            // seconds of game time per physics step
    static constexpr double MAX_FRAME_DELTA = 1.0 / 3.0;  // a longer real frame is cut to this
    // Game time one frame may advance, whatever the scale: a frame runs at most
    // MAX_PHYSICS_STEPS_PER_FRAME physics steps, so a huge scale cannot stall it.
    static constexpr double MAX_GAME_DELTA = 1.0 / 3.0;
    // Less than one step of game time carries over from the frame before, hence the one extra.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME =
        static_cast<int>(MAX_GAME_DELTA / FIXED_STEP) + 1;
    // Clocks are sums of frame deltas; a wait due "at" a time counts as due within this much.
    static constexpr double EPSILON = 1e-6;

    // Game seconds per real second. Negative values and values that are not finite numbers
    // count as 0; the game delta of a frame is cut to MAX_GAME_DELTA.
    float timeScale = 1.0f;
    int targetFrameRate = 30;

    // Of the current frame: set once at step 2 and read by every system until the next frame
    // (see world.h for what that means for waits and delayed destructions).
    float deltaTime = 0.0f;          // game seconds
    float unscaledDeltaTime = 0.0f;  // real seconds
    double time = 0.0;               // game seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    double fixedTime = 0.0;          // game time of the last physics step
    uint64_t frameCount = 0;         // frames begun so far (the current one included)
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;  // deltaTime reads FIXED_STEP while true

    double FrameDelta() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 30.0; }
};

}  // namespace engine
