// The first load of an environment as the game meets it: the template read and parsed, copied
// into the scene and its meshes built (the first frame that draws it builds them). The counters
// say what one environment costs to draw: objects, mesh parts and triangles.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace {

// The largest of each family: the longest course of each zone, and the six-swimmer one.
const char* const ENVIRONMENTS[] = {
    "Prefabs/Environment/EnvironmentPoolHard1",
    "Prefabs/Environment/EnvironmentOceanHard1",
    "Prefabs/Environment/EnvironmentRiverHard1",
    "Prefabs/Environment/EnvironmentOceanHard6People1",
};

void BM_EnvironmentFirstLoad(benchmark::State& state) {
    const std::string path = ENVIRONMENTS[state.range(0)];
    state.SetLabel(path.substr(path.rfind('/') + 1));
    engine::World world;
    size_t objects = 0, parts = 0, triangles = 0;
    for (auto _ : state) {
        engine::Assets().ClearCache();
        const auto t = engine::Assets().Load<engine::Template>(path);
        if (!t) {
            state.SkipWithError("the environment does not load");
            return;
        }
        engine::GameObject* root = engine::Instantiate(world.scene, *t);
        objects = t->Objects().size();
        parts = triangles = 0;
        for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            parts += r->shapes.size();
            triangles += r->Mesh()->TriangleCount();
        }
        // Gone with its meshes, so the next round builds them again as a first load does.
        state.PauseTiming();
        world.scene.Destroy(root);
        world.Step();
        engine::MeshCache::Shared().DropUnused();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_EnvironmentFirstLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
