// Baking a vector sprite's distance field: the one-off cost a screen pays on the frame that first
// shows each of its vector icons, at the shape atlas's field size (192 texels a side, a spread of
// 12 texels).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sprite/sprite.h"
#include "engine/sprite/vector_shape.h"

namespace {

std::shared_ptr<const engine::Sprite> ContentSprite(const std::string& path) {
    std::ifstream in(std::filesystem::path(TIDELINE_SOURCE_CONTENT_DIR) / (path + ".json"));
    std::string error;
    return in ? engine::ParseSprite(engine::Json::parse(in), error) : nullptr;
}

void BM_BakeVectorSprite(benchmark::State& state, const std::string& path) {
    const auto sprite = ContentSprite(path);
    if (!sprite || !sprite->vector) {
        state.SkipWithError(("no vector sprite at " + path).c_str());
        return;
    }
    constexpr int TEXELS = 192;
    const float spread = 12.0f * sprite->size.x / TEXELS;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::BakeDistanceField(*sprite->vector, sprite->size, TEXELS, TEXELS, spread));
}

BENCHMARK_CAPTURE(BM_BakeVectorSprite, SoundOn, std::string("Sprites/UI/SoundOn"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BakeVectorSprite, VibrateOff, std::string("Sprites/UI/VibrateOff"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BakeVectorSprite, Padlock, std::string("Sprites/UI/Padlock"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
