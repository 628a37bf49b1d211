// Runs the tideline executable as a separate process, the way scripts and CI run it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tltest {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A cross build's programs run only through the emulator that CMake runs the tests with: the
// kernel cannot start an ARM64 binary on the build machine by itself (no binfmt handler), and
// the child would just exit 127. Empty for a native build; split into words.
inline std::vector<std::string> EmulatorPrefix() {
    std::vector<std::string> words;
    std::istringstream line(TIDELINE_BINARY_EMULATOR);
    for (std::string word; line >> word;) words.push_back(word);
    return words;
}

// This process's environment with `overrides` ("NAME=value") put in. Under the emulator the game
// is told its words, so the processes it starts of itself (the bot's workers) go through it too.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> settings = overrides;
    if (!EmulatorPrefix().empty())
        settings.insert(settings.begin(),
                        std::string("TIDELINE_BINARY_EMULATOR=") + TIDELINE_BINARY_EMULATOR);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    for (const std::string& setting : settings) {
        const std::string name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        env.push_back(setting);
    }
    return env;
}

// Runs tideline with `arguments` (and `environment` settings, "NAME=value"); what it prints (both
// streams) goes to `out` and `output`. The exit code, or -1 (and a test failure) when it cannot
// start or does not exit normally.
inline int RunTideline(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                       std::string& output, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> envText = ChildEnvironment(environment);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> args = EmulatorPrefix();
    args.push_back(TIDELINE_BINARY);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    output = ReadAll(out);
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << out << " did not exit normally:\n" << output;
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace tltest
