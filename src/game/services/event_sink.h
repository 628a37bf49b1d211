// Where the game's reports go (social app events, analytics, attribution): the interface, and
// a recorder that keeps them in memory for tests and headless runs.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// One report: when (the local clock's ToText), which service, what, with which parameters.
struct ServiceEvent {
    std::string time;
    std::string service;  // "social", "analytics" or "attribution"
    std::string name;
    nlohmann::json parameters = nlohmann::json::object();
};

// One line of events.jsonl: {"time":..,"service":..,"name":..,"parameters":{..}}.
std::string EventLine(const ServiceEvent& event);
// The same line appended to `out`.
void AppendEventLine(std::string& out, const ServiceEvent& event);

class EventSink {
public:
    virtual ~EventSink() = default;
    // Main loop only; must stay cheap (no file work on the caller's thread).
    virtual void Write(const ServiceEvent& event) = 0;
    // Everything written so far reaches its store before this returns.
    virtual void Flush() {}
};

class RecordingEventSink final : public EventSink {
public:
    void Write(const ServiceEvent& event) override { events_.push_back(event); }
    const std::vector<ServiceEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<ServiceEvent> events_;
};

}  // namespace game
