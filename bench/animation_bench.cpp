// Animation cost per frame: racers with a full rig, steady and mid cross-fade, and reading the
// controller asset.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/world.h"

namespace {

constexpr int BONES = 14;  // body, head, two arms of three parts, two legs of two, tail, ...

// The path has to match the tree Racers builds below each root: a Body object with children Bone0
// to Bone13. Renaming one side alone would leave the curves without targets.
std::string BoneName(int i) { return "Body/Bone" + std::to_string(i); }

// Two looping clips that animate every bone's rotation and a few positions with 5 keys.
engine::Json RigController() {
    using engine::Json;
    Json clips = Json::object();
    for (const char* name : {"swim", "idle"}) {
        Json curves = Json::array();
        for (int b = 0; b < BONES; ++b) {
            // Five keys, a quarter of a second apart. For bone 3, key 2 lies at 0.5 s with the
            // angles 2 * 20 + 3 = 43, 350 + 10 = 360 and 0. Bones 0, 4, 8 and 12 get a position
            // curve as well, which makes 18 curves a clip.
            Json keys = Json::array();
            for (int k = 0; k <= 4; ++k)
                keys.push_back(
                    Json::array({k * 0.25, Json::array({k * 20.0 + b, 350.0 + k * 5, 0})}));
            curves.push_back({{"path", BoneName(b)}, {"property", "rotation"}, {"keys", keys}});
            if (b % 4 == 0)
                curves.push_back(
                    {{"path", BoneName(b)},
                     {"property", "position"},
                     {"interpolation", "smooth"},
                     {"keys", Json::array({Json::array({0, Json::array({0, 0, 0})}),
                                           Json::array({0.5, Json::array({0, 0.1, 0})}),
                                           Json::array({1, Json::array({0, 0, 0})})})}});
        }
        // Both clips carry the same curves, so the steady cost does not depend on which of the two
        // is playing.
        clips[name] = {{"length", 1.0}, {"loop", true}, {"curves", curves}};
    }
    // Two states joined by a transition each way, both steered by the one bool "Swim", so flipping
    // it is enough to start a 0.2 s cross-fade.
    return {{"kind", "controller"},
            {"parameters", Json::array({{{"name", "Swim"}, {"type", "bool"}}})},
            {"clips", clips},
            {"states",
             Json::array(
                 {{{"name", "Idle"}, {"clip", "idle"}},
                  {{"name", "Swim"},
                   {"clip", "swim"},
                   {"events", Json::array({{{"time", 0.25}, {"method", "SwimmingSplash"}}})}}})},
            {"transitions",
             Json::array({{{"from", "Idle"},
                           {"to", "Swim"},
                           {"conditions", Json::array({{{"param", "Swim"}, {"op", "true"}}})},
                           {"duration", 0.2}},
                          {{"from", "Swim"},
                           {"to", "Idle"},
                           {"conditions", Json::array({{{"param", "Swim"}, {"op", "false"}}})},
                           {"duration", 0.2}}})}};
}

// A world with `count` identical racers that share one parsed controller. The animators are plain
// pointers to components of the world's objects, so they are good only as long as the world is.
struct Racers {
    explicit Racers(int count) {
        std::string error;
        controller = engine::ParseAnimatorController(RigController(), error);
        for (int i = 0; i < count; ++i) {
            auto* root = world.scene.CreateObject("Racer");
            auto* body = world.scene.CreateObject("Body", &root->transform);
            for (int b = 0; b < BONES; ++b)
                world.scene.CreateObject("Bone" + std::to_string(b), &body->transform);
            // Added once the bones exist, so the curves' paths have something to resolve to.
            auto* animator = root->AddComponent<engine::Animator>();
            animator->SetController(controller);
            animators.push_back(animator);
        }
    }
    engine::World world;
    std::shared_ptr<const engine::AnimatorController> controller;
    std::vector<engine::Animator*> animators;
};

// The first argument is the number of racers, the second whether they keep fading. Building the
// racers happens before the loop and is not timed.
void BM_AnimatorFrame(benchmark::State& state) {
    Racers racers(static_cast<int>(state.range(0)));
    const bool fading = state.range(1) != 0;
    bool swim = false;
    int frame = 0;
    for (auto _ : state) {
        // Flipping every 5 frames keeps every racer inside a 0.2 s cross-fade.
        if (fading && frame++ % 5 == 0) {
            // Five frames of 1/30 s last about 0.167 s, less than the 0.2 s fade, so the next flip
            // comes before the last one has finished. The first frame flips too, because 0 % 5 is
            // 0.
            swim = !swim;
            for (auto* a : racers.animators) a->SetBool("Swim", swim);
        }
        racers.world.animation.Advance(1.0f / 30.0f, 1.0f / 30.0f);
    }
    // Makes the rates comparable across racer counts: 1000 iterations with 64 racers count as
    // 64000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));  // animator-frames
}
// The runs with equal racer counts differ only in fading, so the gap between them is the price of
// the cross-fade.
BENCHMARK(BM_AnimatorFrame)
    ->ArgNames({"racers", "fading"})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({64, 0})
    ->Args({64, 1});

// The document is built once, outside the loop, so the time covers turning a finished JSON tree
// into a controller, not building that tree. DoNotOptimize keeps the unused result from being
// optimised away.
void BM_ParseRigController(benchmark::State& state) {
    const engine::Json doc = RigController();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseAnimatorController(doc, error));
}
BENCHMARK(BM_ParseRigController);

}  // namespace
