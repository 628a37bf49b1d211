/*
 * Plays the game for a bounded number of frames without a window, driven by an optional automation
 * script, and turns the outcome into a process exit code. PrepareScriptedRun settles the random
 * seed, the clock and the parsed script before a world exists; RunHeadless then boots the game
 * into a world and hands that world to the automation driver. The world's frame counter measures
 * the run's length and stamps the trace's end record. Option ranges, the start time and the script
 * are checked before the boot, so bad input ends the run before it starts.
 */
#include "headless_run.h"

#include <fstream>
#include <sstream>

#include "engine/assets/scene_dump.h"
#include "engine/automation/automation_driver.h"
#include "engine/automation/automation_script.h"
#include "engine/automation/trace_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/app/game_boot.h"

namespace {

constexpr int DEFAULT_FRAMES = 300;  // ten seconds when nothing else says how long

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int PrepareScriptedRun(const HeadlessOptions& options, std::vector<engine::ScriptCommand>& script) {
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
        // A scripted run's clock only moves with the frames, so runs stay repeatable from their
        // start.
        platform.clock.SetNow(platform.clock.Now());
    }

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
    return 0;
}

int RunHeadless(const HeadlessOptions& options) {
    if (options.frames && (*options.frames < 0 || *options.frames > MAX_RUN_FRAMES)) {
        engine::log::Error("--frames takes a whole number from 0 to " +
                           std::to_string(MAX_RUN_FRAMES));
        return 2;
    }
    // Written so that NaN fails too.
    if (options.seconds && !(*options.seconds >= 0.0 && *options.seconds <= MAX_RUN_SECONDS)) {
        engine::log::Error("--seconds takes a number from 0 to " +
                           std::to_string(static_cast<int>(MAX_RUN_SECONDS)));
        return 2;
    }

    std::vector<engine::ScriptCommand> script;
    // Has to come before the boot, so that the seed and the clock are in place for whatever the
    // game draws or reads while starting.
    if (const int code = PrepareScriptedRun(options, script)) return code;
    auto& platform = engine::Platform();

    engine::TraceWriter trace(options.trace);
    engine::World world;
    engine::TraceLogBridge logBridge(trace, world.time.frameCount);
    trace.Write(0, "start", {{"seed", options.seed}, {"now", platform.clock.Now().ToIso()}});
    game::Boot(world);
    if (options.afterBoot) options.afterBoot(world);

    // A given length is both where the run ends and a limit the script cannot pass; without
    // one, a script ends the run when it ends (or at the longest run), no script after
    // DEFAULT_FRAMES.
    std::optional<int> length = options.frames;
    // Adding 0.5 rounds to the nearest frame: at 30 frames a second, 0.06 s is 1.8 frames, which
    // becomes 2 instead of 1. If both lengths are set, the seconds replace the frames.
    if (options.seconds)
        length = static_cast<int>(*options.seconds * world.time.targetFrameRate + 0.5);
    if (!length && script.empty()) length = DEFAULT_FRAMES;

    engine::AutomationDriver driver(world, &trace);
    driver.afterFrame = [&] { logBridge.Flush(); };
    driver.frameLimit = static_cast<uint64_t>(length.value_or(MAX_RUN_FRAMES));
    const bool ok = driver.Run(script);

    // Fills up the rest of a known length once the script is through, one frame at a time so that
    // a quit request is noticed between frames. A failed script gets no extra frames.
    while (ok && length && static_cast<int>(world.time.frameCount) < *length &&
           !platform.quit.IsRequested())
        driver.RunFrames(1);

    logBridge.Flush();
    trace.Write(world.time.frameCount, "end", {{"ok", ok}});
    // The scene is dumped before Quit, while the world is still as the last frame left it.
    if (!options.dump.empty()) {
        std::ofstream out(options.dump, std::ios::trunc);
        out << engine::DumpScene(world.scene).dump(2) << '\n';
        if (!out) {
            engine::log::Error("Cannot write the dump file " + options.dump);
            return 2;
        }
    }
    world.Quit();
    // A code from the game itself takes precedence over the script's result.
    if (const int code = game::ExitCode()) return code;
    return ok ? 0 : 1;
}
