// Particle emission and motion.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

// Runs a particle effect one step per frame. LateUpdate starts a pending play and calls Simulate,
// which moves the living particles, lets EmitOver spawn those due within the step, and carries out
// the stop action once nothing is left. particles_ and motion_ are parallel arrays whose first
// count_ entries are alive, so both must be resized, filled and moved together. Random draws come
// from one stream, so their number and order decide how a given seed looks.
TL_REGISTER_COMPONENT(engine::ParticleSystem)

namespace engine {

namespace {
// Shortest cycle a looping system runs; keeps a zero duration from spinning forever.
constexpr double MIN_DURATION = 0.01;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("material", &ParticleSystem::material)
        .Field("seed", &ParticleSystem::seed)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnEnable() {
    // Set in both cases, so a request left over from an earlier enable cannot start a system whose
    // playOnAwake is now off.
    playPending_ = playOnAwake;
    // The storage now, so a system copied during a frame allocates in that frame, not in the
    // next one that plays it (Play sizes it again if the fields change meanwhile).
    if (playOnAwake) EnsureStorage();
}

void ParticleSystem::LateUpdate() {
    // Playing waits for the first LateUpdate so fields set right after AddComponent count.
    if (playPending_) {
        playPending_ = false;
        // Read again because the field may have been switched off since OnEnable.
        if (playOnAwake) Play();
    }
    Simulate(gameObject->GetScene().Clock().deltaTime);
}

void ParticleSystem::EnsureStorage() {
    const auto capacity = static_cast<size_t>(std::max(0, maxParticles));
    if (particles_.size() == capacity) return;
    // Lowered before the arrays shrink, so count_ stays within them: with 200 alive and a new
    // limit of 50, the first 50 live on.
    count_ = std::min(count_, static_cast<int>(capacity));
    particles_.resize(capacity);
    motion_.resize(capacity);
}

void ParticleSystem::Play() {
    playPending_ = false;
    // A second Play during a run neither restarts the cycle nor reseeds. Particles left from an
    // earlier run are kept.
    if (playing_) return;
    EnsureStorage();
    // Keys in order already (every play after the first) are left alone: a stable sort would
    // change nothing but still ask for a buffer.
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    auto sortKeys = [&](auto& keys) {
        if (!std::is_sorted(keys.begin(), keys.end(), byTime))
            std::stable_sort(keys.begin(), keys.end(), byTime);
    };
    // The curve functions walk neighbouring keys and need them in time order; the stable sort
    // keeps keys of equal time as they were listed, which decides the two sides of a step.
    sortKeys(sizeOverLifetime.keys);
    sortKeys(colorOverLifetime);
    playing_ = true;
    hasPlayed_ = true;
    stopActionDone_ = false;
    cycleTime_ = 0.0;
    delayLeft_ = std::max(0.0f, startDelay);
    // A fraction left from the previous run would shift the first particle of this one.
    rateCarry_ = 0.0;
    Reseed();
}

void ParticleSystem::Reseed() {
    // PCG32 seeding.
    random_ = 0;
    // Stepping from 0 leaves just the generator's increment in random_; the seed is added to that
    // and stepped once more to spread its bits. Both results are thrown away.
    Random();
    random_ += seed;
    Random();
}

void ParticleSystem::Stop() {
    playPending_ = false;
    playing_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsureStorage();
    // Covers an Emit before any Play. Later calls carry on the same stream, so repeated bursts
    // differ from one another.
    if (!hasPlayed_ && random_ == 0) Reseed();
    const Vec3 gravity = Gravity();
    for (int i = 0; i < count; ++i) Spawn(0.0f, gravity);
}

Mat4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == Space::LOCAL ? transform->LocalToWorldMatrix() : Mat4(1.0f);
}

Vec3 ParticleSystem::Gravity() const {
    const Vec3 world(0, -GRAVITY * gravityModifier, 0);
    if (simulationSpace == Space::WORLD) return world;
    // The conjugate of a unit quaternion is its inverse, so this is world down seen from the
    // object's frame: particles of a tilted LOCAL system still fall downwards.
    return glm::conjugate(transform->Rotation()) * world;
}

float ParticleSystem::Random() {
    const uint64_t old = random_;
    // The state moves on by a 64-bit linear step that wraps around, while the result is scrambled
    // from the old state.
    random_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // A right rotation by the top five bits of the state. The mask matters when rot is 0: a shift
    // by 32 would be undefined, and here it becomes a shift by 0.
    const uint32_t bits = (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    // A float holds 24 significant bits, so the upper 24 convert exactly and the largest result is
    // 16777215 / 16777216, still below 1.
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleSystem::RandomDirection() {
    // Height and angle, each uniform, spread directions evenly over the sphere; two uniform angles
    // would crowd the poles.
    const float z = Random() * 2.0f - 1.0f;
    const float a = Random() * 2.0f * PI;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::Simulate(float deltaTime) {
    const float dt = std::max(0.0f, deltaTime);
    const Vec3 gravity = Gravity();
    // The index stays put after a removal, because Remove puts the last particle in this slot and
    // that one has not had its step yet.
    for (int i = 0; i < count_;) {
        if (Advance(i, dt, gravity))
            ++i;
        else
            Remove(i);
    }
    // Emission follows the loop above because Spawn already advances a new particle by its own
    // age; the other order would age it twice.
    if (playing_) EmitOver(dt, gravity);

    // hasPlayed_ keeps the action from firing on a system that was never played, including one
    // used through Emit alone. Play clears stopActionDone_, so each run can act once.
    if (hasPlayed_ && !IsAlive() && !stopActionDone_) {
        stopActionDone_ = true;
        if (stopAction == StopAction::DESTROY)
            gameObject->GetScene().Destroy(gameObject);
        else if (stopAction == StopAction::DISABLE)
            gameObject->SetActive(false);
    }
}

void ParticleSystem::EmitOver(float deltaTime, const Vec3& gravity) {
    double remaining = deltaTime;
    double offset = 0.0;  // seconds into this step
    if (delayLeft_ > 0.0) {
        // The delay may end inside the step: 0.3 s left of a 0.5 s step leaves 0.2 s of emission,
        // starting at offset 0.3.
        const double wait = std::min(delayLeft_, remaining);
        delayLeft_ -= wait;
        remaining -= wait;
        offset += wait;
    }
    const double cycle = std::max(MIN_DURATION, static_cast<double>(duration));
    const double rate = std::max(0.0f, rateOverTime);
    // Frame deltas are floats: a sum that overshoots a cycle end by less than Time::EPSILON
    // belongs to this frame, so the next cycle's bursts fire in the next frame.
    while (remaining > Time::EPSILON && playing_) {
        // A step is cut at the cycle's end: in a 1 s cycle at 0.9, a step of 0.25 runs as 0.1 and
        // then, if looping, 0.15 of the next cycle.
        const double span = std::min(remaining, cycle - cycleTime_);
        const double from = cycleTime_, to = cycleTime_ + span;
        // Each particle starts the moment it was due, so the step's remainder is its age.
        for (const ParticleBurst& b : bursts) {
            // The interval is half-open, so a burst exactly on the border of two steps fires in
            // the later one and not twice.
            if (b.time < from || b.time >= to) continue;
            const auto age = static_cast<float>(deltaTime - (offset + b.time - from));
            for (int i = 0; i < b.count; ++i) Spawn(age, gravity);
        }
        if (rate > 0.0) {
            // With rate 10, a carry of 0.5 and a span of 0.2, the carry grows to 2.5: two
            // particles are due, at 0.05 and 0.15 s into the span, and 0.5 is carried on. Low
            // rates depend on this, as one frame may earn only part of a particle.
            const double before = rateCarry_;
            rateCarry_ += rate * span;
            const auto due = static_cast<int>(std::floor(rateCarry_));
            for (int k = 1; k <= due; ++k) {
                const double at = offset + (k - before) / rate;
                Spawn(static_cast<float>(deltaTime - at), gravity);
            }
            rateCarry_ -= due;
        }
        cycleTime_ = to;
        offset += span;
        remaining -= span;
        if (cycleTime_ >= cycle - Time::EPSILON) {
            if (looping) {
                cycleTime_ = 0.0;
            } else {
                // CycleTime then reads as the full cycle, and clearing playing_ ends the loop;
                // living particles go on in Simulate.
                cycleTime_ = cycle;
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Spawn(float age, const Vec3& gravity) {
    // The limit is the allocated storage, so a changed maxParticles counts once EnsureStorage has
    // run again. A particle refused here makes no random draws.
    if (count_ >= static_cast<int>(particles_.size())) return;
    // Position and direction in the emitter's frame (+z forward).
    Vec3 position{0.0f}, direction{0, 0, 1};
    switch (shape) {
        case Shape::SPHERE:
        case Shape::HEMISPHERE:
            direction = RandomDirection();
            if (shape == Shape::HEMISPHERE) direction.z = std::abs(direction.z);
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, and
            // the inner half-radius ball holds an eighth of the volume.
            position = direction * (shapeRadius * std::cbrt(Random()));
            break;
        case Shape::CONE: {
            // The square root fills the disc evenly by area: a quarter of the draws fall within
            // half the radius.
            const float radial = std::sqrt(Random());
            const float around = Random() * 2.0f * PI;
            position = Vec3(std::cos(around), std::sin(around), 0) * (radial * shapeRadius);
            // Particles from the rim leave at the full angle, from the centre straight ahead.
            const float spread = shapeAngle * DEG_TO_RAD * (shapeRadius > 0 ? radial : Random());
            // Leaning along the same angle as the position makes particles fan outwards. At half
            // the radius and a 25 degree cone the lean is 12.5 degrees.
            direction = {std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                         std::cos(spread)};
            break;
        }
        case Shape::BOX: {
            // One draw per statement: a call's arguments are evaluated in an order each compiler
            // chooses (GCC's differs between x86-64 and ARM64), which would swap the axes.
            const float x = Random();
            const float y = Random();
            const float z = Random();
            position = (Vec3(x, y, z) - 0.5f) * shapeBoxSize;
            break;
        }
    }
    const float speed = startSpeed.Lerp(Random());
    // WORLD particles are placed once and then ignore the emitter's movement; LOCAL ones stay in
    // its frame and follow it through SimulationToWorld.
    if (simulationSpace == Space::WORLD) {
        position = transform->TransformPoint(position);
        direction = transform->Rotation() * direction;
    }

    const int i = count_++;
    Motion& m = motion_[i];
    m.velocity = direction * speed;
    m.age = 0.0f;
    // The floor keeps the age / lifetime division in Particles away from zero.
    m.lifetime = std::max(1e-4f, startLifetime.Lerp(Random()));
    m.size = startSize.Lerp(Random());
    m.spin = rotationSpeed.Lerp(Random());
    m.color = startColor;
    Particle& p = particles_[i];
    p.position = position;
    p.rotation = startRotation.Lerp(Random());
    // Catches up the time since the particle was due; one whose lifetime is shorter than that is
    // gone before it is seen.
    if (!Advance(i, age, gravity)) Remove(i);
}

bool ParticleSystem::Advance(int index, float dt, const Vec3& gravity) {
    Motion& m = motion_[index];
    Particle& p = particles_[index];
    m.age += dt;
    // Dying at exactly the lifetime keeps age / lifetime below 1 for the living.
    if (m.age >= m.lifetime) return false;
    // Velocity changes before position, so the path depends slightly on step length, and the same
    // seed needs the same frame timing to repeat.
    m.velocity += gravity * dt;
    p.position += m.velocity * dt;
    p.rotation += m.spin * dt;
    looksBehind_ = true;
    return true;
}

std::span<const Particle> ParticleSystem::Particles() const {
    // The flag lets several readers between two steps share one evaluation.
    if (looksBehind_) {
        looksBehind_ = false;
        for (int i = 0; i < count_; ++i) {
            const Motion& m = motion_[i];
            Particle& p = particles_[i];
            const float t = m.age / m.lifetime;
            p.size = m.size * sizeOverLifetime.Evaluate(t);
            p.color = Multiply(m.color, EvaluateGradient(colorOverLifetime, t));
        }
    }
    // A view into particles_: the next step changes its contents, and a resize of the storage
    // invalidates it.
    return {particles_.data(), static_cast<size_t>(count_)};
}

void ParticleSystem::Remove(int index) {
    const int last = --count_;
    if (index != last) {
        // Filling the gap with the last particle avoids shifting the rest but gives up spawn
        // order. Size and colour move along, so looksBehind_ needs no change.
        particles_[index] = particles_[last];
        motion_[index] = motion_[last];
    }
}

}  // namespace engine
