// The per-world systems a scene's components reach through their scene, handed over by the
// World that makes the scene: components never look for a world of their own.
#pragma once

namespace engine {

struct Time;
struct Screen;
class RoutineScheduler;
class PhysicsWorld;
class TweenSystem;
class AnimationSystem;
class AudioSystem;

// Any of them may be null: a private scene (the template checker's) has none, and a component
// in it registers nowhere, plays nothing and starts no routine.
struct SceneServices {
    const Screen* screen = nullptr;
    RoutineScheduler* routines = nullptr;
    PhysicsWorld* physics = nullptr;
    TweenSystem* tweens = nullptr;
    AnimationSystem* animation = nullptr;
    AudioSystem* audio = nullptr;
};

}  // namespace engine
