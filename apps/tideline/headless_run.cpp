#include "headless_run.h"

#include <fstream>
#include <sstream>

#include "engine/assets/scene_dump.h"
#include "engine/input/automation_driver.h"
#include "engine/input/automation_script.h"
#include "engine/input/trace_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/app/game_boot.h"

namespace {

constexpr int DEFAULT_FRAMES = 300;  // ten seconds when nothing else says how long

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    auto& platform = engine::Platform();
    platform.random.Seed(options.seed);
    if (!options.now.empty()) {
        auto now = engine::ParseDateTime(options.now);
        if (!now) {
            engine::log::Error("--now takes a local date-time like 2026-12-24T08:00:00, not \"" +
                               options.now + "\"");
            return 2;
        }
        platform.clock.SetNow(*now);
    } else {
        // A headless clock only moves with the frames, so runs stay repeatable from their start.
        platform.clock.SetNow(platform.clock.Now());
    }

    std::vector<engine::ScriptCommand> script;
    if (!options.script.empty()) {
        auto text = ReadFile(options.script);
        if (!text) {
            engine::log::Error("Cannot read the script " + options.script);
            return 2;
        }
        std::string error;
        auto parsed = engine::ParseAutomationScript(*text, error);
        if (!parsed) {
            engine::log::Error(options.script + ": " + error);
            return 2;
        }
        script = std::move(*parsed);
    }

    engine::TraceWriter trace(options.trace);
    engine::World world;
    engine::TraceLogBridge logBridge(trace, world.time.frameCount);
    trace.Write(0, "start", {{"seed", options.seed}, {"now", platform.clock.Now().ToIso()}});
    game::Boot(world);

    engine::AutomationDriver driver(world, &trace);
    driver.afterFrame = [&] { logBridge.Flush(); };
    bool ok = driver.Run(script);

    int totalFrames = -1;
    if (options.frames) totalFrames = *options.frames;
    if (options.seconds)
        totalFrames = static_cast<int>(*options.seconds * world.time.targetFrameRate + 0.5);
    if (totalFrames < 0 && script.empty()) totalFrames = DEFAULT_FRAMES;
    while (static_cast<int>(world.time.frameCount) < totalFrames && !platform.quit.IsRequested())
        driver.RunFrames(1);

    logBridge.Flush();
    trace.Write(world.time.frameCount, "end", {{"ok", ok}});
    if (!options.dump.empty()) {
        std::ofstream out(options.dump, std::ios::trunc);
        out << engine::DumpScene(world.scene).dump(2) << '\n';
        if (!out) {
            engine::log::Error("Cannot write the dump file " + options.dump);
            return 2;
        }
    }
    world.Quit();
    if (const int code = game::ExitCode()) return code;
    return ok ? 0 : 1;
}
