// The bot command: one worker process per stage, at most --jobs at a time, each a fresh start
// of this executable (no shell), so a stage's report never depends on how stages were spread.
#include "bot_command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/bot/bot_stage_run.h"

extern char** environ;

namespace {

// The bot's runs start at one fixed local time, so the daily chest and its timers play the same.
constexpr const char* BOT_NOW = "2026-01-05T09:00:00";

std::optional<std::pair<int, int>> ParseStages(const std::string& text) {
    auto number = [](std::string_view s, int& out) {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size() && out >= 1 && out <= MAX_BOT_STAGE;
    };
    int first = 0;
    int last = 0;
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!number(text, first)) return std::nullopt;
        return std::pair{first, first};
    }
    if (!number(std::string_view(text).substr(0, dash), first) ||
        !number(std::string_view(text).substr(dash + 1), last) || last < first)
        return std::nullopt;
    return std::pair{first, last};
}

int RunWorker(int stage, const game::BotSkill& skill, const BotCommandOptions& options) {
    auto& platform = engine::Platform();
    platform.random.Seed(options.seed);
    platform.clock.SetNow(*engine::ParseDateTime(BOT_NOW));
    // A returning player: the first-run hint would stop time at the first top.
    engine::Prefs().SetInt("FirstTutorial", 1);
    game::StageReport report;
    {
        engine::World world;
        report = game::RunBotStage(
            world, {.stage = stage, .skill = skill, .runs = options.runs, .seed = options.seed});
        world.Quit();
    }
    if (const int code = game::ExitCode()) return code;
    std::cout << report.ToJson().dump() << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

struct Worker {
    int stage = 0;
    int out = -1;  // read end of its standard output
};

// The words that start this executable again. Under a user-mode emulator (the ARM64 build run
// on the desktop) the kernel cannot start it by itself, so the caller names the emulator in
// TIDELINE_BINARY_EMULATOR (words separated by spaces) and the workers start through it too.
std::vector<std::string> SelfCommand(const std::string& self) {
    std::vector<std::string> words;
    if (const char* emulator = std::getenv("TIDELINE_BINARY_EMULATOR")) {
        std::istringstream line(emulator);
        for (std::string word; line >> word;) words.push_back(word);
    }
    words.push_back(self);
    return words;
}

// Starts this executable as the worker of `stage`; its standard output goes to a pipe.
std::optional<std::pair<pid_t, Worker>> Spawn(const std::vector<std::string>& selfCommand,
                                              int stage, const BotCommandOptions& options,
                                              const std::vector<char*>& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    std::vector<std::string> args = selfCommand;
    if (!options.content.empty()) args.insert(args.end(), {"--content", options.content});
    args.insert(args.end(),
                {"bot", "--worker", "--stages", std::to_string(stage), "--skill", options.skill,
                 "--runs", std::to_string(options.runs), "--seed", std::to_string(options.seed)});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    // The emulator may be named without a folder; this executable's own path is absolute.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                     const_cast<char* const*>(env.data()));
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    return std::pair{pid, Worker{stage, pipeFds[0]}};
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return text;
}

// The workers' environment: this one's, with the console quiet unless the caller chose a level
// (each worker would otherwise print every warning of every run).
std::vector<std::string> WorkerEnvironment() {
    std::vector<std::string> env;
    bool levelSet = false;
    for (char** e = environ; e && *e; ++e) {
        env.emplace_back(*e);
        if (env.back().rfind("TIDELINE_LOG_LEVEL=", 0) == 0) levelSet = true;
    }
    if (!levelSet) env.emplace_back("TIDELINE_LOG_LEVEL=error");
    return env;
}

}  // namespace

int RunBotCommand(const BotCommandOptions& options) {
    const auto range = ParseStages(options.stages);
    if (!range) {
        engine::log::Error("--stages takes A-B or A, stage numbers from 1 to " +
                           std::to_string(MAX_BOT_STAGE) + " with A <= B, not \"" + options.stages +
                           "\"");
        return 2;
    }
    const auto skill = game::FindBotSkill(options.skill);
    if (!skill) {
        engine::log::Error("--skill takes perfect, good or poor, not \"" + options.skill + "\"");
        return 2;
    }
    if (options.runs < 1 || options.runs > MAX_BOT_RUNS) {
        engine::log::Error("--runs takes a whole number from 1 to " + std::to_string(MAX_BOT_RUNS));
        return 2;
    }
    if (options.jobs < 1 || options.jobs > MAX_BOT_JOBS) {
        engine::log::Error("--jobs takes a whole number from 1 to " + std::to_string(MAX_BOT_JOBS));
        return 2;
    }
    if (options.worker) {
        if (range->first != range->second) {
            engine::log::Error("A bot worker plays one stage");
            return 2;
        }
        return RunWorker(range->first, *skill, options);
    }
    for (const std::string& file : {options.report, options.markdown}) {
        if (file.empty()) continue;
        // Found out now, not after every run has been played; a probe leaves no file behind.
        std::error_code ignored;
        const bool existed = std::filesystem::exists(file, ignored);
        const bool writable = static_cast<bool>(std::ofstream(file, std::ios::app));
        if (!existed) std::filesystem::remove(file, ignored);
        if (!writable) {
            engine::log::Error("Cannot write the report " + file);
            return 2;
        }
    }

    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        engine::log::Error("Cannot find this executable to start the workers: " + ec.message());
        return 1;
    }
    const std::vector<std::string> selfCommand = SelfCommand(self);
    std::vector<std::string> envText = WorkerEnvironment();
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    std::map<int, game::StageReport> reports;
    std::map<pid_t, Worker> running;
    bool failed = false;
    int next = range->first;
    while ((next <= range->second && !failed) || !running.empty()) {
        while (!failed && next <= range->second &&
               static_cast<int>(running.size()) < options.jobs) {
            auto started = Spawn(selfCommand, next, options, env);
            if (!started) {
                engine::log::Error("Cannot start the worker of stage " + std::to_string(next));
                failed = true;
                break;
            }
            running.emplace(started->first, started->second);
            ++next;
        }
        if (running.empty()) break;
        // A worker prints one short line, which the pipe holds until it is read here.
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto it = running.find(done);
        if (it == running.end()) continue;
        const Worker worker = it->second;
        running.erase(it);
        const std::string out = ReadAll(worker.out);
        const auto parsed = nlohmann::json::parse(out, nullptr, false);
        const auto report =
            parsed.is_discarded() ? std::nullopt : game::StageReport::FromJson(parsed);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report) {
            engine::log::Error("The worker of stage " + std::to_string(worker.stage) +
                               " failed (exit " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            failed = true;
            continue;
        }
        reports.emplace(worker.stage, *report);
    }
    if (failed) return 1;

    std::vector<game::StageReport> ordered;
    for (const auto& [stage, report] : reports) ordered.push_back(report);
    std::cout << "Bot " << options.skill << ", " << options.runs << " runs a stage, seed "
              << options.seed << "\n"
              << game::FormatReportTable(ordered) << std::flush;
    const auto write = [](const std::string& path, const std::string& text) {
        if (path.empty()) return true;
        std::ofstream file(path, std::ios::trunc);
        file << text;
        if (file) return true;
        engine::log::Error("Cannot write the report " + path);
        return false;
    };
    const bool json =
        write(options.report,
              game::ReportJson(ordered, options.skill, options.runs, options.seed).dump(2) + "\n");
    const bool markdown =
        write(options.markdown,
              game::FormatReportMarkdown(ordered, options.skill, options.runs, options.seed));
    if (!json || !markdown) return 1;
    return 0;
}
