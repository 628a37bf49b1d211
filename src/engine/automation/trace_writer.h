// The JSON-lines trace of a headless run: one object per line, keys sorted, so the same run
// gives the same bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace engine {

class TraceWriter {
public:
    // An empty path writes nothing (every call is then a no-op).
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();

    bool IsOpen() const { return out_ != nullptr; }
    // Writes {"frame": frame, "event": event, ...fields}.
    void Write(uint64_t frame, const std::string& event,
               nlohmann::json fields = nlohmann::json::object());

private:
    std::unique_ptr<std::ofstream> out_;
};

// Sends every log line written while it lives into a trace.
class TraceLogBridge {
public:
    TraceLogBridge(TraceWriter& trace, const uint64_t& frame) : trace_(trace), frame_(frame) {}
    // Moves the captured log lines into the trace (call once per frame).
    void Flush();

private:
    TraceWriter& trace_;
    const uint64_t& frame_;
    log::Capture capture_;
};

}  // namespace engine
