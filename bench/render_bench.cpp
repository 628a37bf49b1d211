// Per-frame costs of the render data: particle simulation, gathering a race-sized scene into a
// render list, mesh cache look-ups, and making a sphere.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"

namespace {

using engine::MeshShape;
using engine::Vec3;

void BM_ParticleSimulate(benchmark::State& state) {
    engine::World world;
    auto* ps = world.scene.CreateObject("Spray")->AddComponent<engine::ParticleSystem>();
    ps->maxParticles = static_cast<int>(state.range(0));
    // With a mean lifetime of 1 s, the live count settles near the rate: 200 a second gives about
    // 200 particles, which is also the cap set above.
    ps->rateOverTime = static_cast<float>(state.range(0));  // about 1 s of particles live
    ps->startLifetime = {0.8f, 1.2f};
    ps->startSpeed = {2, 4};
    ps->gravityModifier = 0.6f;
    ps->sizeOverLifetime = {1, 0, {}};
    ps->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    ps->Play();
    // Sixty steps are 2 s, longer than the longest lifetime of 1.2 s, so particles already die as
    // well as spawn when the timing starts.
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 30);
    for (auto _ : state) {
        ps->Simulate(1.0f / 30);
        benchmark::DoNotOptimize(ps->Particles().data());
    }
    state.counters["live"] = ps->ParticleCount();
    // The live count at the end stands for every iteration, so the items per second are an
    // estimate of particles simulated.
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleSimulate)->Arg(200)->Arg(1000);

// 400 props of 12 kinds in 4 materials along 400 m of course, 20 see-through buoys, six
// swimmers with wakes and splashes, one follow camera.
void BM_BuildRenderList(benchmark::State& state) {
    engine::World world;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < 4; ++i) materials.push_back(std::make_shared<engine::Material>());
    auto glass = std::make_shared<engine::Material>();
    glass->blend = engine::BlendMode::ALPHA;
    const char* kinds[] = {"box", "sphere", "cylinder", "cone", "octahedron", "torus"};
    for (int i = 0; i < 400; ++i) {
        auto* o = world.scene.CreateObject("Prop");
        o->transform.SetPosition({-i * 1.0f, 0, (i % 7) * 3.0f - 9});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        MeshShape s;
        s.shape = kinds[i % 6];
        s.size = Vec3(1 + (i % 2) * 0.5f);
        r->shapes = {s};
        // Shape, size and material repeat every 12 props, so many props share a mesh and a
        // material. Prop 0 is a box in material 0, prop 6 a box in material 2, and prop 12 matches
        // prop 0 again.
        r->material.Set(materials[i % 4]);
    }
    for (int i = 0; i < 20; ++i) {
        auto* o = world.scene.CreateObject("Buoy");
        o->transform.SetPosition({-i * 20.0f, 0, 0});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        MeshShape ring;
        ring.shape = "torus";
        r->shapes = {ring};
        // All the buoys share one alpha-blended material, apart from the props' materials, to give
        // the list see-through entries.
        r->material.Set(glass);
    }
    for (int i = 0; i < 6; ++i) {
        auto* swimmer = world.scene.CreateObject("Swimmer");
        swimmer->transform.SetPosition({-10, -1, i * 2.9f - 7.25f});
        swimmer->AddComponent<engine::TrailRenderer>();
        swimmer->AddComponent<engine::ParticleSystem>()->rateOverTime = 30;
    }
    auto* eye = world.scene.CreateObject("Camera");
    eye->transform.SetPosition(Vec3(-10, -1, 0) + Vec3(2.65f, 2.57f, 1.0f));
    // The yaw turns the view towards -x and a little towards -z, and the pitch tips it down, so
    // the camera looks along the course from just behind the swimmers at x -10.
    eye->transform.SetEulerAngles({31.215f, -108.68f, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 70;
    world.Steps(30);

    // Lives outside the loop, so each round passes the same list and the counters below can read
    // the last build.
    engine::RenderList list;
    for (auto _ : state) {
        engine::BuildRenderList(world.scene, *camera, list, &world.renderSettings);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["opaque"] = static_cast<double>(list.opaque.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["transparent"] = static_cast<double>(list.transparent.size());
}
BENCHMARK(BM_BuildRenderList);

void BM_MeshCacheHit(benchmark::State& state) {
    MeshShape body, head, cap;
    body.shape = "capsule";
    head.shape = "sphere";
    head.position = {0, 0.8f, 0};
    cap.shape = "sphere";
    cap.color = {1, 0, 0, 1};
    const std::vector<MeshShape> swimmer = {body, head, cap};
    engine::MeshCache cache;
    // The first look-up has to build the mesh, so it runs before the timing; the loop then asks
    // for the same parts. A cache of its own keeps meshes of other benchmarks out of the look-up.
    cache.Get(swimmer);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Get(swimmer).get());
}
BENCHMARK(BM_MeshCacheHit);

void BM_MakeSphere(benchmark::State& state) {
    // The mesh is a temporary that lives until the end of the statement, so the pointer is valid
    // when it is used, and each round times freeing the sphere as well as building it.
    for (auto _ : state) benchmark::DoNotOptimize(engine::MakeSphere(0.5f).positions.data());
}
BENCHMARK(BM_MakeSphere);

}  // namespace
