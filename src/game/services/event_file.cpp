// The events.jsonl writer thread and its rotation.
#include "game/services/event_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/platform/log.h"

namespace game {

namespace {

// The line is written by hand so the keys keep their order, nothing is converted twice, and the
// usual event (short plain texts, whole numbers) needs no memory beyond the line's own. Each
// value comes out as the JSON library's compact dump writes it (UTF-8 kept, bad bytes
// replaced); what the hand-written forms do not cover goes through the library.
void AppendDump(std::string& out, const nlohmann::json& value) {
    // The library's default handler throws on invalid UTF-8; replacing keeps one bad byte in an
    // event from raising an exception.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendText(std::string& out, std::string_view text) {
    // Plain means printable ASCII without quote or backslash, which JSON needs no escapes for.
    // Bytes from 0x80 up fail either way: as signed char they are negative and below 0x20, as
    // unsigned they are above 0x7f.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (!plain) {
        AppendDump(out, nlohmann::json(std::string(text)));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // Room for any 64-bit value: the longest, such as -9223372036854775808, take 20 characters, so
    // the conversion cannot run out of space.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

void AppendValue(std::string& out, const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            AppendText(out, value.get_ref<const std::string&>());
            break;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case nlohmann::json::value_t::number_integer:
            AppendInteger(out, value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned:
            AppendInteger(out, value.get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::null:
            out += "null";
            break;
        case nlohmann::json::value_t::object: {
            out += '{';
            // Values recurse, so nested objects take the same path, and keys are escaped just as
            // texts are.
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it != value.begin()) out += ',';
                AppendText(out, it.key());
                out += ':';
                AppendValue(out, it.value());
            }
            out += '}';
            break;
        }
        // Arrays and floating-point numbers end up here.
        default:
            AppendDump(out, value);
            break;
    }
}

}  // namespace

// Appends to the caller's string so that Write can reuse one buffer, and leaves the line break to
// the caller. Parameters holding n as 3 end the line with "parameters":{"n":3}}.
void AppendEventLine(std::string& out, const ServiceEvent& event) {
    out += "{\"time\":";
    AppendText(out, event.time);
    out += ",\"service\":";
    AppendText(out, event.service);
    out += ",\"name\":";
    AppendText(out, event.name);
    out += ",\"parameters\":";
    AppendValue(out, event.parameters);
    out += '}';
}

std::string EventLine(const ServiceEvent& event) {
    std::string line;
    AppendEventLine(line, event);
    return line;
}

EventFile::EventFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
    pending_.reserve(BUFFER_BYTES);
    writing_.reserve(BUFFER_BYTES);
    // Started last, once both buffers have their storage, because Run uses them straight away.
    thread_ = std::thread([this] { Run(); });
}

EventFile::~EventFile() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Set under the lock, so the writer cannot miss it between testing its condition and
        // falling asleep. The join then waits until Run has written what is still queued.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void EventFile::Write(const ServiceEvent& event) {
    // line_ is not covered by mutex_, so calls to Write must not overlap. Building the line before
    // locking keeps the lock down to one append.
    line_.clear();
    AppendEventLine(line_, event);
    line_ += '\n';
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        pending_ += line_;
        ++queued_;
        // Waking the writer at half the reserved size leaves the other half for lines that arrive
        // before it swaps the buffers.
        wake = pending_.size() >= BUFFER_BYTES / 2;
    }
    if (wake) wake_.notify_all();
}

void EventFile::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits only for lines queued up to now: with queued_ at 7 it returns once stored_ reaches 7,
    // even if an eighth has been added since.
    const std::uint64_t target = queued_;
    flushAsked_ = true;
    wake_.notify_all();
    written_.wait(lock, [&] { return stored_ >= target || stopping_; });
}

void EventFile::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // The timeout gets a few waiting lines to disk even when nobody flushes and the buffer
        // stays small.
        wake_.wait_for(lock, std::chrono::duration<double>(FLUSH_SECONDS), [&] {
            return stopping_ || flushAsked_ || pending_.size() >= BUFFER_BYTES / 2;
        });
        // The two buffers trade places, so both keep their storage.
        writing_.swap(pending_);
        // Read under the same lock as the swap, so it counts exactly the lines taken so far and
        // none added during the write.
        const std::uint64_t upTo = queued_;
        flushAsked_ = false;
        const bool last = stopping_;
        // The disk is written without the lock, so Write never waits for it.
        lock.unlock();
        if (!writing_.empty()) WriteOut(writing_);
        writing_.clear();
        lock.lock();
        // Advances even when the write failed; otherwise Flush would wait for lines that are
        // already dropped.
        stored_ = upTo;
        written_.notify_all();
        // Lines queued during the final write keep the loop going for another round, which does
        // not sleep because stopping_ stays set.
        if (last && pending_.empty()) return;
    }
}

void EventFile::WriteOut(const std::string& lines) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // With a limit of 1000, a file of 900 bytes and 200 more to add, the file moves to ".1",
    // replacing an earlier one, and a new file begins. A missing or empty file is not moved, so a
    // batch larger than the limit is still written whole.
    if (!ec && size > 0 && size + lines.size() > maxBytes_) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << lines;
    out.flush();
    // failed_ limits this to one warning, while later batches still try to open the file.
    if (!out && !failed_) {
        failed_ = true;
        engine::log::Warning("Cannot write the event file " + file_.filename().string() +
                             "; events are dropped");
    }
}

}  // namespace game
