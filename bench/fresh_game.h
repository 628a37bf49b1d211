// A fresh process state for a benchmark of game code: no managers, no delayed-action host, no
// services, default platform services, a memory store, quiet logs and the shipped content.
// Declare it before the World so the world goes first.
#pragma once

#include <memory>
#include <utility>

#include "engine/assets/asset_database.h"
#include "engine/platform/platform_services.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "game/core/chronos.h"
#include "game/core/kvb.h"
#include "game/core/qe_log.h"
#include "game/core/singleton_component.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"

namespace bench {

class FreshGame {
public:
    FreshGame() {
        Clear();
        previous_ = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
        engine::Assets().ResetFolders();
    }
    ~FreshGame() {
        Clear();
        engine::SetPrefs(std::move(previous_));
        engine::Assets().ResetFolders();
    }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

private:
    static void Clear() {
        ResetSingletonsForTests();
        Quarvel::Chronos::ResetForTests();
        engine::ResetPlatformForTests();
        game::ResetServicesForTests();
        // A player's build: the debug log lines would be most of a frame's work.
        QeLog::debugActive = false;
        KVB::isDebugBuild = false;
        UIManager::bootFailed = false;
    }

    std::unique_ptr<engine::KeyValueStore> previous_;
};

}  // namespace bench
