// Particle effects (splashes, sparkles, confetti), simulated in LateUpdate on game time so a
// renderer only draws the particle array. Deterministic for a given seed and frame timing;
// storage is sized to maxParticles when playing starts and never grows during a frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material_slot.h"
#include "engine/render/particle_modules.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// What a renderer reads: position in the system's simulation space (see SimulationToWorld).
struct Particle {
    Vec3 position{0.0f};
    float size = 1.0f;
    Color color;
    float rotation = 0.0f;  // degrees about the view axis
};

class ParticleSystem : public Component {
    TL_COMPONENT(ParticleSystem)
public:
    // Emitter shapes point along the object's +z (rotate the object to aim them).
    enum class Shape { SPHERE = 0, CONE = 1, BOX = 2, HEMISPHERE = 3 };
    enum class Space { LOCAL = 0, WORLD = 1 };
    // What happens once the system has stopped and its last particle died.
    enum class StopAction { NONE = 0, DISABLE = 1, DESTROY = 2 };

    static constexpr float GRAVITY = 9.81f;

    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};  // degrees
    FloatRange rotationSpeed{0.0f};  // degrees per second
    Color startColor;
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;         // particles per second
    std::vector<ParticleBurst> bursts;  // repeat each cycle
    Shape shape = Shape::CONE;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    Vec3 shapeBoxSize{1.0f};
    Space simulationSpace = Space::LOCAL;
    int maxParticles = 200;
    SizeOverLifetime sizeOverLifetime;
    std::vector<GradientKey> colorOverLifetime;
    MaterialSlot material;  // its blend mode is the particles'
    uint32_t seed = 1;
    StopAction stopAction = StopAction::NONE;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // Starts a cycle (reseeding from `seed`) unless already playing.
    void Play();
    // Stops emitting; live particles run out their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || count_ > 0; }
    int ParticleCount() const { return count_; }
    // The live particles. Size and colour follow from a particle's age, so they are worked out
    // here, when something reads them, rather than on every step: a headless run draws nothing.
    std::span<const Particle> Particles() const;
    // Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(cycleTime_); }
    // Particle positions to world: the object's placement for LOCAL, identity for WORLD.
    Mat4 SimulationToWorld() const;

    // Advances by `deltaTime` seconds; LateUpdate calls it with the frame's game delta.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Motion {
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;  // at birth
        float spin = 0.0f;  // degrees per second
        Color color;        // at birth
    };

    void EnsureStorage();
    void EmitOver(float deltaTime, const Vec3& gravity);
    void Spawn(float age, const Vec3& gravity);
    // False when the particle died.
    bool Advance(int index, float dt, const Vec3& gravity);
    void Remove(int index);
    Vec3 Gravity() const;
    void Reseed();
    float Random();  // [0, 1)
    Vec3 RandomDirection();

    // Sizes and colours may be behind their motion (see Particles).
    mutable std::vector<Particle> particles_;
    mutable bool looksBehind_ = false;
    std::vector<Motion> motion_;
    int count_ = 0;
    bool playing_ = false;
    bool playPending_ = false;
    bool hasPlayed_ = false;
    bool stopActionDone_ = false;
    double cycleTime_ = 0.0;
    double delayLeft_ = 0.0;
    double rateCarry_ = 0.0;
    uint64_t random_ = 0;
};

}  // namespace engine
