// `tideline --headless`: the game with the null front end and a fixed frame delta.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HeadlessOptions {
    std::optional<int> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::string dataDir;
    std::string script;
    std::string trace;
    std::string dump;
    std::string now;  // local date-time at start, "YYYY-MM-DDTHH:MM:SS"
};

// Returns the process exit code: 0, 1 when the script failed, 2 for bad input, or the game's
// own code when it could not start (game::ExitCode).
int RunHeadless(const HeadlessOptions& options);
