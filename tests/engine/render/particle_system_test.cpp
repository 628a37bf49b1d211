// Particle emission counts, lifetimes, curves, determinism and the stop action.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

// Steps a World at 30 frames a second and checks how many particles a system holds, where they are
// and how they look. Playing starts on the first step after a system is made, so tests set its
// fields between Make and that step. Make turns the steady rate off and gives long lifetimes, so a
// count changes only through what a test switches on. The last test loads settings from JSON
// through the type's registered fields, as FieldErrors collects the messages.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that emits only what each test asks for, with particles that outlive the test.
    ParticleSystem* Make(const char* name = "Effect") {
        auto* ps = world.scene.CreateObject(name)->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = 100;
        ps->startSpeed = 1;
        return ps;
    }
    engine::World world;
};

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* once = Make();
    once->looping = false;
    once->duration = 1;
    // A burst is a time within the cycle and a count: 25 at the start and 5 more at half a second.
    once->bursts = {{0, 25}, {0.5f, 5}};
    ParticleSystem* looping = Make();
    looping->duration = 1;
    looping->bursts = {{0, 25}};

    world.Step();  // plays on the first frame after it is made
    EXPECT_EQ(once->ParticleCount(), 25);
    EXPECT_EQ(looping->ParticleCount(), 25);
    world.Steps(29);  // 1 s in
    EXPECT_EQ(once->ParticleCount(), 30);
    world.Steps(30);
    EXPECT_EQ(once->ParticleCount(), 30);
    // Playing ends with the one-second cycle, but the system stays alive while its particles do,
    // and these last 100 seconds.
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(once->IsAlive());
    // After 60 frames two cycles have fired, giving 2 * 25; the third burst is not due yet.
    EXPECT_EQ(looping->ParticleCount(), 50);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsRateInASecond) {
    // None of these rates but 7.5 and 33 leave a fraction per frame worth watching: 33 / 30 is 1.1
    // and 7.5 / 30 is 0.25. Fractions have to carry over between frames, or 7.5 a second would
    // emit nothing.
    for (const float rate : {10.0f, 33.0f, 7.5f}) {
        ParticleSystem* ps = Make();
        ps->rateOverTime = rate;
        // High enough that the cap cannot limit the count.
        ps->maxParticles = 1000;
        world.Steps(30);
        EXPECT_NEAR(ps->ParticleCount(), rate, 1.0f) << rate;
        world.scene.Destroy(ps->gameObject);
        world.Step();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 10}};
    ps->looping = false;
    // Emission is over long before the particles die, so IsAlive depends on the particles alone at
    // the end.
    ps->duration = 0.1f;
    // The two checks sit a frame either side of 0.5 s, since 15 frames would fall exactly on the
    // limit and depend on rounding.
    world.Steps(14);  // 0.467 s
    EXPECT_EQ(ps->ParticleCount(), 10);
    world.Steps(2);  // 0.533 s
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifetimeCurves) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 1;
    ps->startSize = 2;
    // The start colour is multiplied by the curve: blue starts at 0.5 and is halved to 0.25 at
    // mid-life.
    ps->startColor = {1, 1, 0.5f, 1};
    ps->bursts = {{0, 1}};
    ps->sizeOverLifetime = {1, 0, {}};
    ps->colorOverLifetime = {{1, {1, 0, 0, 0}}, {0, {1, 1, 1, 1}}};  // sorted when playing
    world.Steps(15);                                                 // half its life
    ASSERT_EQ(ps->ParticleCount(), 1);
    const engine::Particle& p = ps->Particles()[0];
    // Start size 2 times the curve's 0.5 at half its life.
    EXPECT_NEAR(p.size, 1.0f, 0.01f);
    EXPECT_NEAR(p.color.r, 1.0f, 0.01f);
    EXPECT_NEAR(p.color.g, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.25f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    // Read again later: the looks follow the steps since.
    world.Steps(9);  // 0.8 of its life
    const engine::Particle& later = ps->Particles()[0];
    // 24 frames are 0.8 s of a one-second life, so the curve is at 0.2 and the size is 2 * 0.2 =
    // 0.4.
    EXPECT_NEAR(later.size, 0.4f, 0.01f);
    EXPECT_NEAR(later.color.g, 0.2f, 0.01f);
    EXPECT_NEAR(later.color.a, 0.2f, 0.01f);
}

TEST(LifetimeCurveTest, KeysInterpolateAndHoldPastTheEnds) {
    const engine::SizeOverLifetime linear{2, 0, {}};
    // Once there are keys, the start and end values of 1 no longer count: at time 0 the result is
    // the first key's 0.
    const engine::SizeOverLifetime keyed{1, 1, {{0.2f, 0}, {0.6f, 1}, {1, 0.5f}}};
    struct Case {
        float t, linear, keyed;
    };
    // At 0.4, halfway between the keys at 0.2 and 0.6, the keyed curve gives 0.5; at 0.8, halfway
    // from 1 to 0.5, it gives 0.75. Time 2 holds the end value.
    for (const Case& c : {Case{0, 2, 0}, Case{0.1f, 1.8f, 0}, Case{0.4f, 1.2f, 0.5f},
                          Case{0.8f, 0.4f, 0.75f}, Case{1, 0, 0.5f}, Case{2, 0, 0.5f}}) {
        EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-5f) << c.t;
        EXPECT_NEAR(keyed.Evaluate(c.t), c.keyed, 1e-5f) << c.t;
    }
    const std::vector<engine::GradientKey> fade = {
        {0, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1, {1, 0, 0, 0}}};
    EXPECT_EQ(engine::EvaluateGradient(fade, 0.25f), (engine::Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(engine::EvaluateGradient(fade, 0.75f), (engine::Color{1, 0, 0, 0.5f}));
    // With no keys, the gradient gives the default colour.
    EXPECT_EQ(engine::EvaluateGradient({}, 0.5f), engine::Color{});
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto configure = [](ParticleSystem* ps, uint32_t seed) {
        ps->shape = ParticleSystem::Shape::SPHERE;
        // Speed, size and lifetime are ranges, so each particle draws random values and the seed
        // has something to decide.
        ps->startSpeed = {1, 4};
        ps->startSize = {0.1f, 0.3f};
        ps->startLifetime = {0.5f, 2};
        ps->rateOverTime = 40;
        ps->gravityModifier = 0.5f;
        ps->seed = seed;
    };
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    ParticleSystem* c = Make("C");
    configure(a, 7);
    configure(b, 7);
    configure(c, 8);
    world.Steps(45);
    // Makes sure the loop below has enough particles to compare.
    ASSERT_GT(a->ParticleCount(), 20);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    // Differing counts already prove the point. The loop reads the third system only while the
    // counts are equal, which keeps its index in range.
    bool differs = c->ParticleCount() != a->ParticleCount();
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].size, b->Particles()[i].size);
        if (!differs) differs = a->Particles()[i].position != c->Particles()[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, StorageIsFixedWhenPlayingStarts) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 50;
    // Over 33 particles a frame, so the cap of 50 is reached on the second frame.
    ps->rateOverTime = 1000;
    world.Step();
    const engine::Particle* storage = ps->Particles().data();
    world.Steps(10);
    EXPECT_EQ(ps->ParticleCount(), 50);
    // An unchanged address shows that filling up to the cap did not reallocate the storage.
    EXPECT_EQ(ps->Particles().data(), storage);
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutAndClearRemovesThem) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30;
    ps->startLifetime = 0.5f;
    world.Steps(10);
    const int live = ps->ParticleCount();
    // After a third of a second, none has reached its half-second lifetime.
    ASSERT_GT(live, 5);
    ps->Stop();
    world.Step();
    EXPECT_LE(ps->ParticleCount(), live);
    EXPECT_TRUE(ps->IsAlive());
    // With the step above this makes 16 frames, 0.533 s, so even the youngest particle has passed
    // its 0.5 s.
    world.Steps(15);
    EXPECT_FALSE(ps->IsAlive());

    // A stopped system can be started again.
    ps->Play();
    world.Steps(5);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());  // still emitting
}

TEST_F(ParticleSystemTest, WaitsForItsDelayAndForPlayWhenNotPlayingOnAwake) {
    ParticleSystem* delayed = Make();
    delayed->startDelay = 0.5f;
    delayed->bursts = {{0, 3}};
    ParticleSystem* manual = Make();
    manual->playOnAwake = false;
    manual->bursts = {{0, 3}};
    world.Steps(14);
    EXPECT_EQ(delayed->ParticleCount(), 0);
    // Waiting for the delay counts as alive, while a system that was not told to play does not.
    EXPECT_TRUE(delayed->IsAlive());
    EXPECT_FALSE(manual->IsAlive());
    // 16 frames are 0.533 s, just past the delay; the 14 before were 0.467 s.
    world.Steps(2);
    EXPECT_EQ(delayed->ParticleCount(), 3);
    manual->Play();
    world.Step();
    EXPECT_EQ(manual->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    for (const auto space : {ParticleSystem::Space::WORLD, ParticleSystem::Space::LOCAL}) {
        ParticleSystem* ps = Make();
        ps->simulationSpace = space;
        // Without speed or radius the particle is born exactly at the emitter and stays there, so
        // only the simulation space decides whether it follows.
        ps->startSpeed = 0;
        ps->shapeRadius = 0;
        ps->bursts = {{0, 1}};
        ps->transform->SetPosition({5, 0, 0});
        world.Step();
        ps->transform->SetPosition({5, 0, 10});
        world.Step();
        // Stored positions are in simulation space; this matrix brings either kind to world space.
        // The local name hides the fixture's world until the end of the loop body.
        const Vec3 world =
            Vec3(ps->SimulationToWorld() * engine::Vec4(ps->Particles()[0].position, 1));
        EXPECT_NEAR(glm::distance(world, space == ParticleSystem::Space::WORLD ? Vec3(5, 0, 0)
                                                                               : Vec3(5, 0, 10)),
                    0, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownInEverySimulationSpace) {
    for (const auto space : {ParticleSystem::Space::WORLD, ParticleSystem::Space::LOCAL}) {
        ParticleSystem* ps = Make();
        ps->simulationSpace = space;
        ps->startSpeed = 0;
        ps->shapeRadius = 0;
        ps->gravityModifier = 1;
        ps->bursts = {{0, 1}};
        ps->transform->SetEulerAngles({90, 30, 0});  // emitter tipped over: gravity still down
        world.Steps(30);
        const Vec3 p = Vec3(ps->SimulationToWorld() * engine::Vec4(ps->Particles()[0].position, 1));
        // Falling from rest for 1 s covers half of GRAVITY. The tolerance leaves room for moving
        // in steps of a thirtieth of a second.
        EXPECT_NEAR(p.y, -0.5f * ParticleSystem::GRAVITY, 0.5f);
        // Gravity that turned with the tipped emitter would show up as sideways movement.
        EXPECT_NEAR(p.x, 0, 1e-3f);
        EXPECT_NEAR(p.z, 0, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, ConeEmitsWithinItsAngleAlongForward) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleSystem::Shape::CONE;
    ps->shapeAngle = 20;
    // Particles start at a single point, so after one step the normalized position is the
    // direction of flight.
    ps->shapeRadius = 0;
    ps->simulationSpace = ParticleSystem::Space::WORLD;
    ps->transform->SetEulerAngles({-90, 0, 0});  // pointing up
    ps->bursts = {{0, 100}};
    world.Step();
    ASSERT_EQ(ps->ParticleCount(), 100);
    for (const engine::Particle& p : ps->Particles()) {
        const Vec3 d = glm::normalize(p.position);
        // The angle is measured from the axis to the cone's side. Upward is y, so y must be at
        // least cos 20.5, about 0.937, with half a degree to spare.
        EXPECT_GE(d.y, std::cos(20.5f * engine::DEG_TO_RAD)) << d.x << " " << d.y << " " << d.z;
    }
}

TEST_F(ParticleSystemTest, DestroyStopActionRemovesTheFinishedEffect) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.3f;
    ps->bursts = {{0, 5}};
    ps->stopAction = ParticleSystem::StopAction::DESTROY;
    // The reference turns false once the object is destroyed; the plain pointer ps must not be
    // used after that.
    engine::Ref<engine::GameObject> effect = ps->gameObject;
    world.Steps(8);  // 0.27 s: emission over, particles still alive
    EXPECT_TRUE(effect);
    // 11 frames are 0.367 s, past the 0.3 s lifetime of particles emitted at the start.
    world.Steps(3);
    EXPECT_FALSE(effect);
}

// Keeps messages for comparison and ignores references to scene objects.
class FieldErrors : public engine::FieldLoadContext {
public:
    void ResolveObjectLater(std::string, std::function<void(engine::GameObject*)>) override {}
    void Error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

TEST_F(ParticleSystemTest, TemplatesSetTheSettingsThroughTheirFields) {
    ParticleSystem* ps = Make();
    const engine::TypeInfo& type = ParticleSystem::StaticType();
    // Enums are written as numbers, 3 for HEMISPHERE and 2 for DESTROY, so reordering them would
    // change what existing content means.
    const engine::Json fields = engine::Json::parse(R"({
        "startLifetime": [0.5, 1.5], "startSpeed": 3, "shape": 3,
        "bursts": [{"time": 0.1, "count": 12}],
        "sizeOverLifetime": {"start": 1, "end": 0.2},
        "colorOverLifetime": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": [1, 1, 1, 0]}],
        "material": "Materials/Spray", "seed": 42, "stopAction": 2
    })");
    FieldErrors ctx;
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* field = type.FindField(name);
        ASSERT_NE(field, nullptr) << name;
        // Fields are found by their JSON name and loaded one at a time, so a renamed field fails
        // at the lookup above.
        EXPECT_TRUE(field->load(*ps, value, ctx)) << name;
    }
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(ps->startLifetime, engine::FloatRange(0.5f, 1.5f));
    // A single number stands for a range built from that one value.
    EXPECT_EQ(ps->startSpeed, engine::FloatRange(3));
    EXPECT_EQ(ps->shape, ParticleSystem::Shape::HEMISPHERE);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.end, 0.2f);
    EXPECT_EQ(ps->colorOverLifetime.size(), 2u);
    EXPECT_EQ(ps->material.Path(), "Materials/Spray");
    EXPECT_EQ(ps->seed, 42u);
    EXPECT_EQ(ps->stopAction, ParticleSystem::StopAction::DESTROY);

    struct Bad {
        const char* field;
        const char* json;
        const char* error;
    };
    // Messages name the nested member but not its place in the list, as in "keys: value:". A
    // reversed range is refused, not swapped.
    for (const Bad& bad : {Bad{"startSize", R"([2, 1])", "expected [min, max] with min <= max"},
                           Bad{"startSize", R"("big")", "expected a number or [min, max]"},
                           Bad{"bursts", R"([{"time": 0, "cuont": 3}])", "cuont: unknown member"},
                           Bad{"bursts", R"([{"count": -1}])", "count: expected 0 or more"},
                           Bad{"colorOverLifetime", R"([{"time": 2}])", "time: expected 0 to 1"},
                           Bad{"sizeOverLifetime", R"({"keys": [{"value": "x"}]})",
                               "keys: value: expected a number"}}) {
        FieldErrors errors;
        EXPECT_FALSE(type.FindField(bad.field)->load(*ps, engine::Json::parse(bad.json), errors));
        ASSERT_EQ(errors.errors.size(), 1u) << bad.json;
        // The whole message is compared here, not just its start.
        EXPECT_EQ(errors.errors[0], bad.error);
    }
}

}  // namespace
