// The desktop's report sink: events.jsonl in the data folder, one JSON line per event, written
// by a background thread, capped in size and rotated.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "game/services/event_sink.h"

namespace game {

class EventFile final : public EventSink {
public:
    // When the file would pass this, it becomes `<file>.1` (replacing an older one) and a new
    // file starts, so the two never hold much more than twice this.
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 1024 * 1024;
    // How long a written line may wait in memory: the most a kill can lose.
    static constexpr double FLUSH_SECONDS = 1.0;
    // Each of the two line buffers has this much room from the start, and the writer is woken
    // early once half of it is used, so however fast the frames come the main loop does not
    // grow a buffer while the writer keeps up.
    static constexpr std::size_t BUFFER_BYTES = 64 * 1024;

    explicit EventFile(std::filesystem::path file, std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);
    // Writes what is pending: nothing is lost at an orderly quit.
    ~EventFile() override;
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;

    void Write(const ServiceEvent& event) override;
    void Flush() override;

    const std::filesystem::path& File() const { return file_; }

private:
    void Run();
    void WriteOut(const std::string& lines);

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::string line_;          // Write's, kept for its storage
    std::string pending_;       // lines not handed to the thread yet
    std::string writing_;       // the thread's: lines being written out
    std::uint64_t queued_ = 0;  // Write calls so far
    std::uint64_t stored_ = 0;  // of those, how many are in the file
    bool flushAsked_ = false;
    bool stopping_ = false;
    bool failed_ = false;  // logged once, then lines are dropped quietly
    std::thread thread_;
};

}  // namespace game
