// The screens in the booted game, on the shipped content:
//   - the UI pass of each screen a player spends time on (goal: the busiest at most 0.3 ms of
//     CPU a frame): routing the pointer, building the draw list and, with the front end, the
//     quads and glyphs the renderer uploads;
//   - the boot to the menu's entry in real time at 60 frames a second, against the pacing its
//     physics-step waits and the menu's 0.34 s prescribe (goal: at most 5 % over), so what the
//     loads themselves cost shows as the difference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/automation/automation_driver.h"
#include "engine/platform/platform_services.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/core/chronos.h"
#include "game/core/singleton_component.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"

#ifdef TIDELINE_HAS_FRONTEND
#include "frontend/font_locator.h"
#include "frontend/shape_atlas.h"
#include "frontend/text_atlas.h"
#include "frontend/ui_geometry.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Enums::UISTATE;

constexpr std::int64_t START = 1798099200;  // 2026-12-24T08:00:00 UTC

void ClearProcessState() {
    ResetSingletonsForTests();
    Quarvel::Chronos::ResetForTests();
    engine::ResetPlatformForTests();
    game::ResetServicesForTests();
    UIManager::bootFailed = false;
}

// A fresh game on a store in memory, booted to the menu with frames of `frameDelta` (or, with
// a real-time pace, frames of the measured time each took, at most 60 a second).
class BenchGame {
public:
    BenchGame() {
        ClearProcessState();
        previous_ = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
        engine::Assets().ResetFolders();
        engine::Platform().clock.SetNow(START);
        world = std::make_unique<engine::World>();
        world->screen = {1080, 1920};
        driver = std::make_unique<engine::AutomationDriver>(*world);
    }
    ~BenchGame() {
        driver.reset();
        world.reset();
        ClearProcessState();
        engine::SetPrefs(std::move(previous_));
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool AtMenu() const {
        const UIManager* ui = UIManager::Instance();
        return ui && ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf() &&
               ui->currState == UISTATE::MENU;
    }
    bool Ready(UISTATE state) const {
        const UIManager* ui = UIManager::Instance();
        return ui && ui->canPressed && ui->currState == state;
    }
    // Fixed frames until `done`, at most `seconds` of real time: the first run's overlay stops
    // game time, so a game-time limit would never come.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = world->time.unscaledTime + seconds;
        while (!done()) {
            if (world->time.unscaledTime >= end) return false;
            world->Step();
        }
        return true;
    }
    bool BootFixed() {
        game::Boot(*world);
        return StepUntil([&] { return AtMenu(); }, 60.0);
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::AutomationDriver> driver;

private:
    std::unique_ptr<engine::KeyValueStore> previous_;
};

// ---- Boot to the menu --------------------------------------------------------------------

void BM_BootToMenuAgainstItsPacing(benchmark::State& state) {
    // The pacing: every frame exactly one physics step long, so each wait costs its step and
    // nothing else (frames are quantised to the step, as the waits are).
    double paced = 0.0;
    {
        BenchGame game;
        game::Boot(*game.world);
        while (!game.AtMenu() && game.world->time.unscaledTime < 60.0)
            game.world->Frame(engine::Time::FIXED_STEP);
        paced = game.world->time.unscaledTime;
    }
    double total = 0.0;
    for (auto _ : state) {
        BenchGame game;
        constexpr double FRAME = 1.0 / 60.0;
        const Clock::time_point start = Clock::now();
        game::Boot(*game.world);
        Clock::time_point last = start;
        while (!game.AtMenu()) {
            const Clock::time_point now = Clock::now();
            game.world->Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            if (std::chrono::duration<double>(Clock::now() - start).count() > 60.0) {
                state.SkipWithError("the menu never opened");
                return;
            }
            // The window's pacer: a frame that took less than its share waits for the rest.
            const Clock::time_point due = now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(FRAME));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["paced_s"] = paced;
    state.counters["real_s"] = mean;
    state.counters["over_%"] = (mean / paced - 1.0) * 100.0;
}
BENCHMARK(BM_BootToMenuAgainstItsPacing)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- UI pass --------------------------------------------------------------------------------

// One frame's UI work, as the frame and the renderer do it.
class UiPass {
public:
    UiPass() {
#ifdef TIDELINE_HAS_FRONTEND
        if (const auto font = frontend::FindFontFile(frontend::UI_FONT_FAMILY, false)) {
            std::string error;
            atlas_ = frontend::TextAtlas::Open(
                *font, frontend::FindFontFile(frontend::UI_FONT_FAMILY, true), error);
        }
#endif
    }
    void Run(engine::World& world) {
        world.input.BeginFrame();
        world.ui.Route(world.input, world.screen, world.scene);
        engine::BuildDrawList(world.scene, world.screen, list_);
#ifdef TIDELINE_HAS_FRONTEND
        vertices_.clear();
        frontend::AppendUiQuads(list_, world.screen, {atlas_.get(), &shapes_}, vertices_);
#endif
        world.input.EndFrame();
    }
    size_t Items() const { return list_.items.size(); }
    size_t Quads() const {
#ifdef TIDELINE_HAS_FRONTEND
        return vertices_.size() / 4;
#else
        return 0;
#endif
    }
    bool HasGlyphs() const {
#ifdef TIDELINE_HAS_FRONTEND
        return atlas_ != nullptr;
#else
        return false;
#endif
    }

private:
    engine::UiDrawList list_;
#ifdef TIDELINE_HAS_FRONTEND
    std::unique_ptr<frontend::TextAtlas> atlas_;
    frontend::ShapeAtlas shapes_;
    std::vector<frontend::UiVertex> vertices_;
#endif
};

enum class Screen { MENU, SKIN_SHOP, DAILY, OVERLAY, PAUSE, WIN_GEMS_FLYING, LOSE };

// Drives the booted game from the menu to `screen` through its buttons.
bool Open(BenchGame& game, Screen screen) {
    engine::AutomationDriver& d = *game.driver;
    const auto press = [&](const char* component, const char* field) {
        return d.PressField(component, {{field, -1}});
    };
    const auto ready = [&](UISTATE s) { return game.StepUntil([&] { return game.Ready(s); }, 5); };
    // Real seconds of frames: the first run's overlay holds game time still.
    const auto run = [&](double seconds) {
        game.StepUntil([] { return false; }, seconds);
        return true;
    };
    // Into the race: the jump in is over and the swimmer strokes.
    const auto play = [&] {
        return press("UIMenu", "play") && ready(UISTATE::INGAME) && run(2.0);
    };
    GameManager* session = GameManager::Instance();
    switch (screen) {
        case Screen::MENU:
            return true;
        case Screen::SKIN_SHOP:
            return press("UIMenu", "skinSelect") && ready(UISTATE::SKIN_SELECTION);
        case Screen::DAILY:
            return press("UIMenu", "daily") && ready(UISTATE::DAILY);
        case Screen::OVERLAY:
            return play();
        case Screen::PAUSE:
            return play() && press("UIGameplay", "pause") && ready(UISTATE::PAUSE);
        case Screen::WIN_GEMS_FLYING:
            if (!play() || !session) return false;
            session->FinishGame(true, Enums::OBSTACLE::NONE);
            if (!ready(UISTATE::WIN) || !press("UIWin", "claimReward")) return false;
            // The icons on their way into the counter.
            return run(0.6);
        case Screen::LOSE:
            if (!play() || !session) return false;
            session->FinishGame(false, Enums::OBSTACLE::SHARK);
            return ready(UISTATE::LOSE);
    }
    return false;
}

constexpr const char* SCREEN_NAMES[] = {"menu",  "skin shop",        "daily", "overlay",
                                        "pause", "win, gems flying", "lose"};

void BM_UiPass(benchmark::State& state) {
    state.SetLabel(SCREEN_NAMES[state.range(0)]);
    BenchGame game;
    if (!game.BootFixed()) {
        state.SkipWithError("the menu never opened");
        return;
    }
    if (!Open(game, static_cast<Screen>(state.range(0)))) {
        state.SkipWithError("the screen could not be opened");
        return;
    }
    UiPass pass;
    pass.Run(*game.world);
    for (auto _ : state) pass.Run(*game.world);
    state.counters["items"] = static_cast<double>(pass.Items());
    state.counters["quads"] = static_cast<double>(pass.Quads());
    if (!pass.HasGlyphs())
        state.SetLabel(std::string(SCREEN_NAMES[state.range(0)]) + ", without glyphs (no font)");
}
BENCHMARK(BM_UiPass)->DenseRange(0, 6)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
