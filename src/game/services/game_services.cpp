// The process's game services.
#include "game/services/game_services.h"

#include "game/services/event_file.h"

namespace game {

// Holds the one process-wide service set, built on the first Services() call; the other two
// functions change it in place, so references to the set itself stay valid while its backends are
// replaced.
GameServices& Services() {
    static GameServices services;
    return services;
}

void UseDataFolderServices(const std::filesystem::path& dataDir) {
    GameServices& s = Services();
    s.events = std::make_unique<EventFile>(dataDir / "events.jsonl");
    s.achievements = std::make_unique<LocalAchievements>(dataDir / "achievements.json");
    s.attribution.SetStateFile(dataDir / "attribution.json");
}

void ResetServicesForTests() { Services() = GameServices(); }

}  // namespace game
