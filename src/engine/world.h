// One running engine: the scene, the clocks and every per-frame system, stepped by Frame() in
// the one order every timing rule of the game relies on.
//
//   1 input latched            4 Start of newly enabled components   7 tweens, animation
//   2 clocks advanced          5 Update                              8 LateUpdate
//   3 physics steps: FixedUpdate, triggers, routines waiting a step  9 destructions, render
//                              6 routines waiting a frame or a duration
//
// One clock. `time` is the only reading of game and real time: step 2 sets it once per frame,
// and every system (routine waits, delayed destructions, tweens, components) reads it until the
// next frame's step 2, so the same instant means the same number wherever it is read. Only the
// physics-step fields (fixedTime, fixedStepCount, and deltaTime reading FIXED_STEP inside a
// step) move during step 3.
//   - A wait or delayed destruction counts from the reading where it begins: the current frame's
//     in any step of it, inside physics steps too (the frame's `time`, not the step's
//     `fixedTime`), and the last frame's between frames (before the first frame, 0).
//   - It is due on the first frame whose reading has reached start + delay (Time::EPSILON of
//     rounding allowed), never earlier, so a 1 s wait lasts 1 s whatever step began it.
//   - A routine wait resumes at step 6 of a frame after the one it began in: a zero wait lasts
//     one frame and never resumes inside the call that asked for it. A delayed destruction is
//     applied at step 9, so one due in the frame that asked for it is applied as that frame ends.
//   - Step 2 cuts a frame's game delta to Time::MAX_GAME_DELTA, so no time scale makes a frame
//     run more than Time::MAX_PHYSICS_STEPS_PER_FRAME physics steps.
#pragma once

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_system.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Draws a frame; the desktop front end implements it, headless runs have none.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(class World& world) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game code runs in (the most recently made one that still exists).
    static World& Current();
    static World* CurrentOrNull();

    // One frame with this much real time behind it.
    void Frame(double realDelta);
    // One frame of the fixed delta (1 / target frame rate): headless runs and tests.
    void Step() { Frame(time.FrameDelta()); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    // Application hooks, delivered to every live component.
    void SetApplicationPaused(bool paused);
    void Quit();

    Time time;
    Screen screen;
    Input input;
    RoutineScheduler routines;
    PhysicsWorld physics;
    TweenSystem tweens;
    AnimationSystem animation;
    UiSystem ui;
    AudioSystem audio;
    RenderSettings renderSettings;
    Scene scene;  // last: destroyed first, while the systems it calls still exist
    FrameRenderer* renderer = nullptr;

private:
    void FixedSteps();
    World* previous_ = nullptr;
    double accumulator_ = 0.0;
};

// Shorthands for game code. Engine code reaches the world's systems through the scene its
// objects live in (Scene::Services, Scene::Clock), never through these.
inline Time& GameTime() { return World::Current().time; }
inline Scene& CurrentScene() { return World::Current().scene; }
// A copy of the template under `parent` (in parent's scene), else at a root of the current
// World's scene.
inline GameObject* Instantiate(const Template& source, Transform* parent = nullptr) {
    return Instantiate(parent ? parent->Owner().GetScene() : CurrentScene(), source, parent);
}

}  // namespace engine
