// `tideline bot`: the bot plays stages headless, several processes at once, and reports win
// rates, finish times and what ended the lost runs, per stage, as a table and as JSON.
#pragma once

#include <cstdint>
#include <string>

struct BotCommandOptions {
    std::string stages = "1-90";  // "A-B" or "A"
    std::string skill = "good";
    int runs = 20;
    uint64_t seed = 0;
    int jobs = 1;
    std::string report;    // JSON file to write, if given
    std::string markdown;  // the table as Markdown, if given
    std::string content;  // --content, handed on to the workers
    // Set on the processes the command starts: play the one stage of `stages`, print its report
    // as one JSON line.
    bool worker = false;
};

inline constexpr int MAX_BOT_RUNS = 1000;
inline constexpr int MAX_BOT_JOBS = 64;
inline constexpr int MAX_BOT_STAGE = 100000;

// Returns the exit code: 0; 1 when a worker failed or the report could not be written at the
// end; 2 for bad options or a report file that cannot be opened (nothing runs then).
int RunBotCommand(const BotCommandOptions& options);
