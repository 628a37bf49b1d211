// `tideline --headless`: the game with the null front end and a fixed frame delta.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/automation_script.h"

// The longest run the command line takes: an hour of frames at the headless 30 fps. A script
// run given neither --frames nor --seconds stops there too, so no script can hang a run.
namespace engine {
class World;
}

inline constexpr double MAX_RUN_SECONDS = 3600.0;
inline constexpr int MAX_RUN_FRAMES = 108000;

struct HeadlessOptions {
    // How long to run, a hard limit: a script command still waiting then fails the run.
    std::optional<int> frames;
    std::optional<double> seconds;  // of frames (real time), whatever the time scale
    uint64_t seed = 0;
    std::string script;
    std::string trace;
    std::string dump;
    std::string now;  // local date-time at start, "YYYY-MM-DDTHH:MM:SS"
    // Runs right after the game is booted into the world (`tideline race` starts its stage).
    std::function<void(engine::World&)> afterBoot;
};

// Seeds the game's random source, sets the clock (`now`, else the machine's, moving only with
// the frames from here on) and reads the script, as every scripted run starts, windowed or
// not. Returns 0, or 2 after one log line when an option or the script is bad.
int PrepareScriptedRun(const HeadlessOptions& options, std::vector<engine::ScriptCommand>& script);

// Returns the process exit code: 0, 1 when the script failed (a command failed, or the run
// reached its limit first), 2 for bad input (nothing runs then), or the game's own code when
// it could not start (game::ExitCode).
int RunHeadless(const HeadlessOptions& options);
