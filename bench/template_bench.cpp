// Copying templates: a 300-object tree with two components per object (goal: under 1 ms a copy),
// the same from a live object, and parsing it once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/assets/template_parser.h"
#include "engine/world.h"

namespace {

// Builds a 300-object template in memory and times three jobs on it: copying it into a world,
// copying a live instance, and parsing its JSON. MakeTemplateJson writes the tree, and
// BenchTemplate parses it once and shares the result with both copy benchmarks through TimeCopies.
// The component names and field keys in that JSON must match the two classes here and the names
// given in their Reflect methods.
class BenchSwimmer : public engine::Component {
    TL_COMPONENT(BenchSwimmer)
public:
    float speed = 1.0f;
    int lane = 0;
    std::string label;
    engine::Vec3 heading{0, 0, 1};
    static void Reflect(engine::TypeBuilder<BenchSwimmer>& t) {
        t.Field("speed", &BenchSwimmer::speed)
            .Field("lane", &BenchSwimmer::lane)
            .Field("label", &BenchSwimmer::label)
            .Field("heading", &BenchSwimmer::heading);
    }
};

class BenchLink : public engine::Component {
    TL_COMPONENT(BenchLink)
public:
    // Both refs are written in the JSON as path strings, so copying the tree also covers
    // references between objects and to components.
    engine::Ref<engine::GameObject> target;
    engine::Ref<BenchSwimmer> swimmer;
    engine::Color tint;
    static void Reflect(engine::TypeBuilder<BenchLink>& t) {
        t.Field("target", &BenchLink::target)
            .Field("swimmer", &BenchLink::swimmer)
            .Field("tint", &BenchLink::tint);
    }
};

// Root, 20 lanes of 14 objects each in two levels (299 below the root): 300 objects.
engine::Json MakeTemplateJson() {
    // Builds one node with both components. The same parentPath goes into target and swimmer; for
    // a part it is its lane's name, such as "Lane3".
    auto object = [](const std::string& name, const std::string& parentPath, int lane) {
        engine::Json o = {
            {"name", name},
            {"position", {lane * 1.5, 0, 0}},
            {"rotation", {0, lane * 10, 0}},
            {"components",
             {{{"type", "BenchSwimmer"},
               {"fields",
                {{"speed", 1.5}, {"lane", lane}, {"label", name}, {"heading", {0, 0, 1}}}}},
              {{"type", "BenchLink"},
               {"fields",
                {{"target", parentPath}, {"swimmer", parentPath}, {"tint", "#3080ff"}}}}}}};
        o["children"] = engine::Json::array();
        return o;
    };
    engine::Json root = object("Race", "", 0);
    root["kind"] = "template";
    int count = 1;
    // count starts at 1 for the root, and a full lane adds 14 (itself and 13 parts). Lanes 0 to 20
    // bring it to 295; lane 21 makes 296 and takes only 4 parts, because the inner loop also stops
    // at 300.
    for (int lane = 0; count < 300; ++lane) {
        const std::string laneName = "Lane" + std::to_string(lane);
        engine::Json laneJson = object(laneName, "", lane);
        ++count;
        for (int i = 0; i < 13 && count < 300; ++i, ++count)
            laneJson["children"].push_back(object("Part" + std::to_string(i), laneName, lane));
        root["children"].push_back(std::move(laneJson));
    }
    return root;
}

std::shared_ptr<const engine::Template> BenchTemplate() {
    // The static is set on the first call and later calls share the pointer. If parsing throws, it
    // stays unset and the next call tries again.
    static const std::shared_ptr<const engine::Template> parsed = [] {
        std::string error;
        auto t = engine::ParseTemplate(MakeTemplateJson(), error);
        if (!t) throw std::runtime_error(error);
        return t;
    }();
    return parsed;
}

// Times the copy only; destroying it is outside the measured time.
template <class Copy>
void TimeCopies(benchmark::State& state, engine::World& world, Copy&& copy) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::GameObject* root = copy();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(root);
        // Manual time is given in seconds, and it counts only because the copy benchmarks are
        // registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Each copy is destroyed and the world stepped before the next pass, so copies don't pile
        // up and slow later passes.
        world.scene.Destroy(root);
        world.Step();
    }
    state.counters["objects"] = static_cast<double>(BenchTemplate()->Objects().size());
}

void BM_InstantiateTemplate300(benchmark::State& state) {
    const auto source = BenchTemplate();
    engine::World world;
    TimeCopies(state, world, [&] { return engine::Instantiate(world.scene, *source); });
}
BENCHMARK(BM_InstantiateTemplate300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InstantiateLiveObject300(benchmark::State& state) {
    const auto source = BenchTemplate();
    engine::World world;
    // This instance stays in the world for the whole run as the source; TimeCopies destroys only
    // the copies made from it.
    engine::GameObject* live = engine::Instantiate(world.scene, *source);
    TimeCopies(state, world, [&] { return engine::Instantiate(*live); });
}
BENCHMARK(BM_InstantiateLiveObject300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ParseTemplate300(benchmark::State& state) {
    // The document is built once, outside the loop. The parsed result is a temporary, so freeing
    // it is part of the measured time.
    const engine::Json doc = MakeTemplateJson();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(engine::ParseTemplate(doc, error));
    }
}
BENCHMARK(BM_ParseTemplate300)->Unit(benchmark::kMicrosecond);

// By hand: TL_REGISTER_COMPONENT works once per file only.
[[maybe_unused]] const engine::TypeInfo& swimmerType = BenchSwimmer::StaticType();
// Both references are set during static initialisation, before main runs the benchmarks.
[[maybe_unused]] const engine::TypeInfo& linkType = BenchLink::StaticType();

}  // namespace
