// The report services over the event sink, and the attribution state file.
#include "game/services/service_reports.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "game/services/game_services.h"
#include "game/services/state_file.h"

namespace game {

// Turns calls on the social, analytics and attribution services into ServiceEvent records for one
// sink. Both Report overloads drop the event unless reports are switched on and a sink is set. One
// builds a new record from JSON; the other refills a kept record chosen by parameter name, and
// WriteTo helps by reusing the string already in the slot. Attribution also keeps a small state
// file, so that an install is told apart from later launches.
void ReportValue::WriteTo(nlohmann::json& slot) const {
    switch (kind_) {
        case Kind::FLAG:
            slot = flag_;
            break;
        case Kind::INTEGER:
            slot = integer_;
            break;
        case Kind::NUMBER:
            slot = number_;
            break;
        case Kind::TEXT:
            // Assigning into the existing string can reuse its buffer. A new record's slot is
            // null, and one last filled with a flag or number is no string either, so those take
            // the other branch.
            if (slot.is_string())
                slot.get_ref<std::string&>().assign(text_);
            else
                slot = std::string(text_);
            break;
    }
}

void Report(const std::string& service, const std::string& name, nlohmann::json parameters) {
    GameServices& services = Services();
    if (!services.eventsEnabled || !services.events) return;
    services.events->Write({.time = engine::Platform().clock.Now().ToText(),
                            .service = service,
                            .name = name,
                            .parameters = std::move(parameters)});
}

void Report(const std::string& service, const std::string& name, const std::string& parameter,
            const ReportValue& value) {
    GameServices& services = Services();
    if (!services.eventsEnabled || !services.events) return;
    // One record per parameter name, refilled in place (the sink copies what it keeps), so the
    // events between two taps do not take the tap's record apart.
    static std::vector<ServiceEvent> kept;
    // Each kept record has exactly one parameter, put there when it was made, so begin() is valid
    // and its key identifies the record.
    auto record = std::find_if(kept.begin(), kept.end(), [&](const ServiceEvent& e) {
        return e.parameters.begin().key() == parameter;
    });
    if (record == kept.end()) {
        ServiceEvent fresh;
        fresh.parameters = nlohmann::json::object({{parameter, nullptr}});
        // The iterator is taken from insert because growing the vector can invalidate the old one.
        record = kept.insert(kept.end(), std::move(fresh));
    }
    ServiceEvent& event = *record;
    engine::Platform().clock.Now().WriteText(event.time);
    // Time, service, name and value are all overwritten, so nothing of the previous event remains.
    // Sending "level" with 3 and then 4 uses one record twice.
    event.service = service;
    event.name = name;
    value.WriteTo(event.parameters.begin().value());
    services.events->Write(event);
}

// ---- Social ----------------------------------------------------------------------------------

void SocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHideGame) {
    onHideGame_ = std::move(onHideGame);
    // Set before onInit runs, because SDKController::InitCallback asks IsInitialized and would
    // otherwise log a failure. Reporting first also puts Init ahead of ActivateApp in the sink.
    initialized_ = true;
    Report("social", "Init");
    if (onInit) onInit();
}

void SocialSdk::ActivateApp() { Report("social", "ActivateApp"); }

void SocialSdk::LogAppEvent(const std::string& eventName, const nlohmann::json& parameters) {
    Report("social", eventName, parameters);
}

void SocialSdk::LogAppEvent(const std::string& eventName, const std::string& parameter,
                            const ReportValue& value) {
    Report("social", eventName, parameter, value);
}

// ---- Analytics -------------------------------------------------------------------------------

void AnalyticsSdk::Initialize() {
    // Repeated calls report nothing, so a second controller's Start adds no second Initialize
    // event.
    if (initialized_) return;
    initialized_ = true;
    Report("analytics", "Initialize");
}

void AnalyticsSdk::NewDesignEvent(const std::string& eventName) {
    Report("analytics", "Design", {{"event", eventName}});
}

void AnalyticsSdk::NewDesignEvent(const std::string& eventName, float value) {
    Report("analytics", "Design", {{"event", eventName}, {"value", value}});
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& level) {
    // Indexed by the enum's value, so the order must match ProgressionStatus: FAIL is 2 and gives
    // "Fail".
    const char* names[] = {"Start", "Complete", "Fail"};
    Report("analytics", "Progression",
           {{"status", names[static_cast<int>(status)]}, {"level", level}});
}

// ---- Attribution -----------------------------------------------------------------------------

namespace {

bool ReadFirstLaunchSeen(const std::filesystem::path& file) {
    const nlohmann::json state = ReadStateFile(file);
    // value() throws on JSON that is not an object, so that is tested first. A missing key counts
    // as a first launch not yet seen.
    return state.is_object() && state.value("firstLaunchSeen", false) == true;
}

void WriteFirstLaunchSeen(const std::filesystem::path& file) {
    if (!WriteStateFile(file, {{"firstLaunchSeen", true}}))
        engine::log::Warning("Cannot write the attribution state file");
}

}  // namespace

void AttributionSdk::InitSdk(const std::string&, const std::string&) {
    // The file is read only while memory does not already say the launch was seen; with no file
    // set, the flag lasts as long as this object.
    if (!stateFile_.empty() && !firstLaunchSeen_) firstLaunchSeen_ = ReadFirstLaunchSeen(stateFile_);
    if (!firstLaunchSeen_) {
        // The mark is set and written before the report. A first start sends install and then
        // launch; a later start that finds the mark sends launch alone.
        firstLaunchSeen_ = true;
        if (!stateFile_.empty()) WriteFirstLaunchSeen(stateFile_);
        Report("attribution", "install", {{"debug", debug_}});
    }
    Report("attribution", "launch", {{"debug", debug_}});
}

}  // namespace game
