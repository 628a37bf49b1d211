// The game's outside services in one place: reports, achievements, the trailer player, the
// notifier and the native bridge; recording by default, the desktop's backends put in by the
// app at start.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/services/event_sink.h"
#include "game/services/local_achievements.h"
#include "game/services/native_bridge.h"
#include "game/services/notifier.h"
#include "game/services/service_reports.h"
#include "game/services/trailer_player.h"

namespace game {

struct GameServices {
    // Reports go nowhere while this is off (--no-events).
    bool eventsEnabled = true;
    // The cross-promotion feed address from the command line (--feed-url); when set it wins
    // over the one in the scene.
    std::string feedUrl;

    std::unique_ptr<EventSink> events = std::make_unique<RecordingEventSink>();
    std::unique_ptr<AchievementsService> achievements = std::make_unique<LocalAchievements>();
    std::unique_ptr<TrailerPlayer> trailer = std::make_unique<RecordingTrailerPlayer>();
    std::unique_ptr<Notifier> notifier = std::make_unique<RecordingNotifier>();
    std::unique_ptr<NativeBridge> nativeBridge = std::make_unique<RecordingNativeBridge>();

    SocialSdk social;
    AnalyticsSdk analytics;
    AttributionSdk attribution;
};

GameServices& Services();

// The file backends of the data folder: events.jsonl, attribution.json, achievements.json.
void UseDataFolderServices(const std::filesystem::path& dataDir);

// Fresh recording defaults: for tests, and at the end of a run, where it writes what a file
// sink still holds and joins the service threads before static destruction.
void ResetServicesForTests();

}  // namespace game
