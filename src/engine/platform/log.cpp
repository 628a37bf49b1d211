// Log sinks: spdlog console + optional file, and in-process captures.
#include "engine/platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace engine::log {
namespace {

// Each line goes first to the innermost live Capture, then to one shared spdlog logger that writes
// to stderr and, when Init got a path, to a file. Write builds a console-only logger if none
// exists yet, and a later Init replaces it. Captures chain through previous_, so they must end in
// reverse order of creation.
Capture* activeCapture = nullptr;

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

// An unset or unrecognised value gives info. This filters the console alone; the file sink keeps
// its own level.
spdlog::level::level_enum ConsoleLevel() {
    const char* env = std::getenv("TIDELINE_LOG_LEVEL");
    if (!env) return spdlog::level::info;
    std::string_view v = env;
    if (v == "warning" || v == "warn") return spdlog::level::warn;
    if (v == "error") return spdlog::level::err;
    if (v == "off") return spdlog::level::off;
    return spdlog::level::info;
}

}  // namespace

void Init(const std::filesystem::path& file) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(ConsoleLevel());
    console->set_pattern("%^[%l]%$ %v");
    sinks.push_back(console);
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        try {
            // False means append, so earlier runs stay in the file.
            auto fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
            fileSink->set_level(spdlog::level::info);
            fileSink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
            sinks.push_back(fileSink);
        } catch (const spdlog::spdlog_ex& e) {
            // Sent straight to the sink because the shared logger is not built yet; logging then
            // goes on with the console only.
            console->log(spdlog::details::log_msg("", spdlog::level::warn,
                                                  std::string("cannot open log file: ") + e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("tideline", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    // Info lines may sit in the file buffer until a warning or error flushes them.
    logger->flush_on(spdlog::level::warn);
    Logger() = logger;
}

void Write(Level level, std::string_view message) {
    // Stored before any level filtering, so captures see info lines even with the console off.
    if (activeCapture) activeCapture->lines_.push_back({level, std::string(message)});
    auto& logger = Logger();
    if (!logger) Init();
    switch (level) {
        case Level::INFO: logger->info("{}", message); break;
        case Level::WARNING: logger->warn("{}", message); break;
        case Level::ERROR: logger->error("{}", message); break;
    }
}

Capture::Capture() : previous_(activeCapture) { activeCapture = this; }
Capture::~Capture() { activeCapture = previous_; }

int Capture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::log
