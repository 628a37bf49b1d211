// The debug log at three levels: console and a file in the data folder, through spdlog.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { INFO, WARNING, ERROR };

// Sets up the console sink and, when `file` is not empty, a file sink (created with its folder).
// The console level comes from TIDELINE_LOG_LEVEL ("info", "warning", "error", "off"), default info.
void Init(const std::filesystem::path& file = {});

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) { Write(Level::INFO, message); }
inline void Warning(std::string_view message) { Write(Level::WARNING, message); }
inline void Error(std::string_view message) { Write(Level::ERROR, message); }

// Records every line written while it lives (for tests and the automation trace).
class Capture {
public:
    struct Line {
        Level level;
        std::string text;
    };
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // Number of captured lines that contain `fragment`.
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Write(Level, std::string_view);
    std::vector<Line> lines_;
    Capture* previous_ = nullptr;
};

}  // namespace engine::log
