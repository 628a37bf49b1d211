/*
 * Writes events as one JSON object per line and passes captured log lines through the same path as
 * "log" events.
 */
#include "engine/automation/trace_writer.h"

namespace engine {

TraceWriter::TraceWriter(const std::string& path) {
    if (path.empty()) return;
    out_ = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*out_) {
        log::Error("Cannot write the trace file " + path);
        // With no stream left, later Write calls do nothing.
        out_.reset();
    }
}

TraceWriter::~TraceWriter() {
    if (out_) out_->flush();
}

void TraceWriter::Write(uint64_t frame, const std::string& event, nlohmann::json fields) {
    if (!out_) return;
    // A bare 5 becomes {"value": 5}, since the keys set below need an object.
    if (!fields.is_object()) fields = nlohmann::json{{"value", fields}};
    fields["frame"] = frame;
    fields["event"] = event;
    *out_ << fields.dump() << '\n';  // nlohmann objects keep keys sorted
}

void TraceLogBridge::Flush() {
    for (const auto& line : capture_.Lines()) {
        const char* level = line.level == log::Level::INFO      ? "info"
                            : line.level == log::Level::WARNING ? "warning"
                                                                : "error";
        // frame_ is a reference, so lines get the frame current at the flush.
        trace_.Write(frame_, "log", {{"level", level}, {"text", line.text}});
    }
    capture_.Clear();
}

}  // namespace engine
