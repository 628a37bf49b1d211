// The events.jsonl writer thread and its rotation.
#include "game/services/event_file.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/platform/log.h"

namespace game {

std::string EventLine(const ServiceEvent& event) {
    // Put together by hand so the keys keep this order and nothing is converted twice.
    const auto text = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    return "{\"time\":" + text(event.time) + ",\"service\":" + text(event.service) +
           ",\"name\":" + text(event.name) + ",\"parameters\":" + text(event.parameters) + "}";
}

EventFile::EventFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), thread_([this] { Run(); }) {}

EventFile::~EventFile() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void EventFile::Write(const ServiceEvent& event) {
    std::string line = EventLine(event);
    line += '\n';
    std::lock_guard<std::mutex> guard(mutex_);
    pending_ += line;
    ++queued_;
}

void EventFile::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = queued_;
    flushAsked_ = true;
    wake_.notify_all();
    written_.wait(lock, [&] { return stored_ >= target || stopping_; });
}

void EventFile::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait_for(lock, std::chrono::duration<double>(FLUSH_SECONDS),
                       [&] { return stopping_ || flushAsked_; });
        std::string lines;
        lines.swap(pending_);
        const std::uint64_t upTo = queued_;
        flushAsked_ = false;
        const bool last = stopping_;
        lock.unlock();
        if (!lines.empty()) WriteOut(lines);
        lock.lock();
        stored_ = upTo;
        written_.notify_all();
        if (last && pending_.empty()) return;
    }
}

void EventFile::WriteOut(const std::string& lines) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (!ec && size > 0 && size + lines.size() > maxBytes_) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << lines;
    out.flush();
    if (!out && !failed_) {
        failed_ = true;
        engine::log::Warning("Cannot write the event file " + file_.filename().string() +
                             "; events are dropped");
    }
}

}  // namespace game
