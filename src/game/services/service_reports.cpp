// The report services over the event sink, and the attribution state file.
#include "game/services/service_reports.h"

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "game/services/game_services.h"
#include "game/services/state_file.h"

namespace game {

void Report(const std::string& service, const std::string& name, nlohmann::json parameters) {
    GameServices& services = Services();
    if (!services.eventsEnabled || !services.events) return;
    services.events->Write({.time = engine::Platform().clock.Now().ToText(),
                            .service = service,
                            .name = name,
                            .parameters = std::move(parameters)});
}

// ---- Social ----------------------------------------------------------------------------------

void SocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHideGame) {
    onHideGame_ = std::move(onHideGame);
    initialized_ = true;
    Report("social", "Init");
    if (onInit) onInit();
}

void SocialSdk::ActivateApp() { Report("social", "ActivateApp"); }

void SocialSdk::LogAppEvent(const std::string& eventName, const nlohmann::json& parameters) {
    Report("social", eventName, parameters);
}

// ---- Analytics -------------------------------------------------------------------------------

void AnalyticsSdk::Initialize() {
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
    const char* names[] = {"Start", "Complete", "Fail"};
    Report("analytics", "Progression",
           {{"status", names[static_cast<int>(status)]}, {"level", level}});
}

// ---- Attribution -----------------------------------------------------------------------------

namespace {

bool ReadFirstLaunchSeen(const std::filesystem::path& file) {
    const nlohmann::json state = ReadStateFile(file);
    return state.is_object() && state.value("firstLaunchSeen", false) == true;
}

void WriteFirstLaunchSeen(const std::filesystem::path& file) {
    if (!WriteStateFile(file, {{"firstLaunchSeen", true}}))
        engine::log::Warning("Cannot write the attribution state file");
}

}  // namespace

void AttributionSdk::InitSdk(const std::string&, const std::string&) {
    if (!stateFile_.empty() && !firstLaunchSeen_) firstLaunchSeen_ = ReadFirstLaunchSeen(stateFile_);
    if (!firstLaunchSeen_) {
        firstLaunchSeen_ = true;
        if (!stateFile_.empty()) WriteFirstLaunchSeen(stateFile_);
        Report("attribution", "install", {{"debug", debug_}});
    }
    Report("attribution", "launch", {{"debug", debug_}});
}

}  // namespace game
