// Physics step cost for a race-sized course: 200 trigger volumes and 20 moving bodies; the
// same with fast swimmers sweeping through rows of gems; and a finish-line sphere cast.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

// Shared by every EnterCounter. Benchmarks run one after another in the same process, so those
// that report it set it to zero once their scene is built.
int64_t enters = 0;

class EnterCounter : public engine::Component {
    TL_COMPONENT(EnterCounter)
public:
    void OnTriggerEnter(const engine::Collider&) override { ++enters; }
};

constexpr int VOLUMES = 200;
constexpr int BODIES = 20;
constexpr float COURSE_LENGTH = 400.0f;

// Volumes strung along -x over six lanes, some turned; each body a swimmer with a capsule
// torso and a sphere hand on a child, swimming at its own speed.
struct Course {
    // Declared before the bodies, so on destruction the handles go before the world whose
    // components they refer to.
    engine::World world;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;

    Course() {
        for (int i = 0; i < VOLUMES; ++i) {
            engine::GameObject* o = world.scene.CreateObject("Volume");
            // Volumes stand every 2 units from 0 to -398; the length is a float, so the division
            // does not truncate. Lanes are 2.9 apart and centred on z 0, from -7.25 to 7.25.
            o->transform.SetPosition(Vec3(-COURSE_LENGTH * i / VOLUMES, 0, (i % 6) * 2.9f - 7.25f));
            // The yaw cycles through 0, 90, 60 and 30 degrees: volume 3 gives 3 % 4 = 3, so 90,
            // and volume 6 gives 6 % 4 = 2, so 60.
            if (i % 3 == 0) o->transform.SetEulerAngles(Vec3(0, 30.0f * (i % 4), 0));
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = Vec3(1.0f + (i % 5) * 0.5f, 2, 2.5f);
            o->AddComponent<EnterCounter>();
        }
        for (int i = 0; i < BODIES; ++i) {
            engine::GameObject* o = world.scene.CreateObject("Swimmer");
            o->transform.SetPosition(
                Vec3(-COURSE_LENGTH * i / BODIES, -0.2f, (i % 6) * 2.9f - 7.25f));
            // This yaw points local +z down -x, the way the bodies first swim, so the hand at
            // local z 0.9 reaches ahead of the body's centre.
            o->transform.SetEulerAngles(Vec3(0, -90, 0));
            auto* torso = o->AddComponent<engine::CapsuleCollider>();
            torso->direction = 2;
            torso->radius = 0.3f;
            torso->height = 1.8f;
            auto* rb = o->AddComponent<engine::Rigidbody>();
            rb->isKinematic = false;
            // Speeds are 3, 4, 5 and 6 in turn, so the bodies shift against each other and do not
            // meet their volumes in step.
            rb->velocity = Vec3(-3.0f - (i % 4), 0, 0);
            bodies.push_back(rb);
            engine::GameObject* hand = world.scene.CreateObject("Hand", &o->transform);
            hand->transform.SetLocalPosition(Vec3(0.4f, 0, 0.9f));
            hand->AddComponent<engine::SphereCollider>()->radius = 0.15f;
            o->AddComponent<EnterCounter>();
        }
    }

    // Keeps the swimmers on the course: every so often they turn round.
    void Turn() {
        // The velocity flips but the rotation stays, so after an odd number of turns the bodies
        // swim backwards over the stretch they came from.
        for (auto& rb : bodies) rb->velocity = -rb->velocity;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Course course;
    enters = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        // Physics is stepped directly and not through the world's own Step, so the rest of a frame
        // stays out of the timing.
        course.world.physics.Step(course.world.scene);
        if (++steps % 2000 == 0) course.Turn();
    }
    state.counters["colliders"] = course.world.physics.ColliderCount();
    state.counters["enters/step"] = static_cast<double>(enters) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Six swimmers moved by their transforms (as tweens move them) the given units per step along
// their lanes, each lane a row of 0.4-unit gems, turning round at the ends of the course.
void BM_PhysicsStepFastSwimmers(benchmark::State& state) {
    constexpr int LANES = 6;
    constexpr int GEMS_PER_LANE = 100;
    const float speed = static_cast<float>(state.range(0));
    engine::World world;
    for (int lane = 0; lane < LANES; ++lane)
        for (int i = 0; i < GEMS_PER_LANE; ++i) {
            engine::GameObject* o = world.scene.CreateObject("Gem");
            // Gems stand 4 units apart, from -2 to -398. At 10 units a step a swimmer passes two
            // or three of them, but its body is only about 2 units long, so testing its end
            // positions alone would miss gems in between.
            o->transform.SetPosition(
                Vec3(-COURSE_LENGTH * (i + 0.5f) / GEMS_PER_LANE, 0, lane * 2.9f - 7.25f));
            o->transform.SetEulerAngles(Vec3(0, 45, 0));
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = Vec3(0.4f);
            o->AddComponent<EnterCounter>();
        }
    std::vector<engine::Transform*> swimmers;
    std::vector<float> heading;
    for (int lane = 0; lane < LANES; ++lane) {
        engine::GameObject* o = world.scene.CreateObject("Swimmer");
        o->transform.SetPosition(Vec3(-COURSE_LENGTH * lane / LANES, 0, lane * 2.9f - 7.25f));
        o->transform.SetEulerAngles(Vec3(0, -90, 0));
        auto* torso = o->AddComponent<engine::CapsuleCollider>();
        torso->direction = 2;
        torso->radius = 0.25f;
        torso->height = 1.8f;
        // Unlike in Course, isKinematic and velocity keep their defaults: the loop below moves the
        // swimmers by writing positions.
        o->AddComponent<engine::Rigidbody>();
        engine::GameObject* hand = world.scene.CreateObject("Hand", &o->transform);
        hand->transform.SetLocalPosition(Vec3(0, 0, 1.1f));
        hand->AddComponent<engine::SphereCollider>()->radius = 0.15f;
        swimmers.push_back(&o->transform);
        heading.push_back(-1.0f);
    }
    enters = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < swimmers.size(); ++i) {
            Vec3 p = swimmers[i]->Position() + Vec3(heading[i] * speed, 0, 0);
            // The overshoot is kept and only the heading flips. At 10 units a step the first
            // swimmer reaches -400, which is not yet past the end, then -410; the next step
            // returns it to -400, where it does not flip again.
            if (p.x < -COURSE_LENGTH || p.x > 0) heading[i] = -heading[i];
            swimmers[i]->SetPosition(p);
        }
        world.physics.Step(world.scene);
        ++steps;
    }
    state.counters["enters/step"] = static_cast<double>(enters) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStepFastSwimmers)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_FinishLineSphereCast(benchmark::State& state) {
    Course course;
    engine::RaycastHit hit;
    int64_t found = 0;
    for (auto _ : state) {
        // The cast starts 5 units before the first volume and the first body, which both stand at
        // x 0 in this lane. Nothing steps the course, so each round repeats the same query.
        found += course.world.physics.SphereCast(Vec3(5, -0.2f, -7.25f), 0.3f, Vec3(-1, 0, 0),
                                                 COURSE_LENGTH, hit);
        benchmark::DoNotOptimize(hit.distance);
    }
    // A 0 here means that no cast hit, so the time is that of misses.
    state.counters["hit"] = found > 0 ? 1 : 0;
}
BENCHMARK(BM_FinishLineSphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace
