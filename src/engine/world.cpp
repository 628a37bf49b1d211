#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/assets/asset_database.h"
#include "engine/engine_asset_kinds.h"

namespace engine {

namespace {
World*& CurrentWorld() {
    static World* world = nullptr;
    return world;
}
}  // namespace

World::World()
    : routines(time),
      scene(time, SceneServices{.screen = &screen,
                                .routines = &routines,
                                .physics = &physics,
                                .tweens = &tweens,
                                .animation = &animation,
                                .audio = &audio}),
      previous_(CurrentWorld()) {
    CurrentWorld() = this;
    SetOwnerlessTweenHost(&tweens);
    // Registering again replaces, so each World starts from the engine's own kinds even after a
    // test swapped one in the process database.
    RegisterEngineAssetKinds(Assets());
}

World::~World() {
    scene.DestroyAllNow();
    routines.StopAll();
    CurrentWorld() = previous_;
    SetOwnerlessTweenHost(previous_ ? &previous_->tweens : nullptr);
}

World& World::Current() {
    assert(CurrentWorld() && "no World exists");
    return *CurrentWorld();
}

World* World::CurrentOrNull() { return CurrentWorld(); }

void World::Frame(double realDelta) {
    // 1. Input for this frame.
    input.BeginFrame();
    ui.Route(input, screen, scene);

    // 2. Clocks: the frame's one reading (see world.h).
    if (!std::isfinite(realDelta)) realDelta = 0.0;
    realDelta = std::clamp(realDelta, 0.0, Time::MAX_FRAME_DELTA);
    const double scale =
        std::isfinite(time.timeScale) ? std::max(0.0, static_cast<double>(time.timeScale)) : 0.0;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(realDelta);
    time.deltaTime = static_cast<float>(std::min(realDelta * scale, Time::MAX_GAME_DELTA));
    time.unscaledTime += realDelta;
    time.time += time.deltaTime;

    // 3. Physics steps.
    FixedSteps();

    // 4–5. Start, then Update.
    scene.RunPendingStarts();
    scene.ForEachRunning(FrameStep::UPDATE, [](Component& c) { c.Update(); });

    // 6. Routines waiting a frame or a duration.
    routines.ResumeFrameWaits();

    // 7. Tweens, then animation sampling.
    tweens.Advance(time.deltaTime, time.unscaledDeltaTime);
    animation.Advance(time.deltaTime, time.unscaledDeltaTime);

    // 8. LateUpdate.
    scene.ForEachRunning(FrameStep::LATE_UPDATE, [](Component& c) { c.LateUpdate(); });

    // 9. Destructions due now, then the picture.
    scene.ProcessDestructions();
    if (renderer) renderer->Render(*this);
    audio.Advance(time.unscaledDeltaTime);
    input.EndFrame();
}

void World::FixedSteps() {
    if (time.deltaTime <= 0.0f) return;
    accumulator_ += time.deltaTime;
    // A small tolerance keeps 1/30 s frames at exactly five steps per three frames.
    constexpr double EPSILON = 1e-9;
    const float frameDelta = time.deltaTime;
    while (accumulator_ + EPSILON >= Time::FIXED_STEP) {
        accumulator_ -= Time::FIXED_STEP;
        ++time.fixedStepCount;
        time.fixedTime += Time::FIXED_STEP;
        time.inFixedStep = true;
        time.deltaTime = static_cast<float>(Time::FIXED_STEP);
        scene.ForEachRunning(FrameStep::FIXED_UPDATE, [](Component& c) { c.FixedUpdate(); });
        physics.Step(scene);
        routines.ResumePhysicsStepWaits();
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    accumulator_ = std::max(0.0, accumulator_);
}

void World::SetApplicationPaused(bool paused) {
    for (Component* c : std::vector<Component*>(scene.AllComponents()))
        if (c && Object::Resolve(c->Id()) == c) c->OnApplicationPause(paused);
}

void World::Quit() {
    for (Component* c : std::vector<Component*>(scene.AllComponents()))
        if (c && Object::Resolve(c->Id()) == c) c->OnApplicationQuit();
}

}  // namespace engine
