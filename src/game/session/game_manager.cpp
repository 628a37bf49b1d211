#include "game/session/game_manager.h"

#include <string>

#include "engine/platform/build_info.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/constants.h"
#include "game/core/kvb.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/screens/ui_manager.h"
#include "game/session/stage_manager.h"
#include "game/session/stored_range.h"
#include "game/world/enemy_movement.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(GameManager)

using Enums::UISTATE;

namespace {
constexpr int FINISH_VIBRATION_MS = 300;

// The five race rivals, then the duel rival. Only their moves stop: a race routine still
// running ends on its next beat, as the run is over.
void StopRivals(const ResourceManager& world) {
    for (const engine::Ref<EnemyMovement>& rival : world.enemyMove)
        if (rival) rival->StopEnemy();
    if (world._enemyMove) world._enemyMove->StopEnemy();
}
}  // namespace

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("allowMultiTouch", &GameManager::allowMultiTouch)
        .Field("isGameStarted", &GameManager::isGameStarted)
        .Field("isGameEnded", &GameManager::isGameEnded)
        .Field("isGamePaused", &GameManager::isGamePaused)
        .Field("skinIndex", &GameManager::skinIndex)
        .Field("zone", &GameManager::zone)
        .Field("weather", &GameManager::weather)
        .Field("isRevive", &GameManager::isRevive)
        .Field("currentZone", &GameManager::currentZone)
        .Field("currentDiff", &GameManager::currentDiff)
        .Field("gemOnStage", &GameManager::gemOnStage)
        .Field("saveData", &GameManager::saveData)
        .Field("adsManager", &GameManager::adsManager);
}

void GameManager::Start() {
    QeLog::debugActive = engine::IsDevelopmentBuild();
    gameObject->SetName("GameManager");
    engine::GameTime().targetFrameRate = 30;
}

void GameManager::OnApplicationQuit() {
    if (saveData) saveData->SaveDaily();
}

void GameManager::CurrentZone(Enums::ZONE value) {
    currentZone = value;
    engine::Prefs().SetInt("Zone", static_cast<int32_t>(value));
}

engine::Routine GameManager::Preload() {
    QeLog::D("Init...", "GameManager");
    // The fields, not the property: nothing is written back.
    zone = ReadStoredInt("Zone", 1, 1, Const::MAX_ZONE);
    currentZone = static_cast<Enums::ZONE>(zone);
    if (!saveData) {
        saveData = gameObject->GetComponent<SaveData>();
        if (!saveData) {
            saveData = gameObject->AddComponent<SaveData>();
            co_await engine::NextPhysicsStep();
        }
    }
    if (saveData) co_await saveData->StartRoutine(saveData->Preload());
    if (saveData) {
        skinIndex = saveData->CurrentSkin();
        weather = saveData->Weather();
    }
    co_await engine::NextPhysicsStep();
    QeLog::D("Init Done!", "GameManager");
}

engine::Routine GameManager::StartGame() {
    ResetGame();
    isGameEnded = false;
    isGamePaused = false;
    isRevive = false;
    if (ResourceManager* world = ResourceManager::Instance())
        world->ChangeWeather(static_cast<Enums::WEATHER>(weather));
    if (StageManager* stages = StageManager::Instance()) {
        co_await stages->StartRoutine(stages->_StartStage(stages->GetLatestStage()));
        KVB::LogWarning(std::to_string(stages->GetLatestStage()));
    }
}

void GameManager::FinishGame(bool win, Enums::OBSTACLE diedType) {
    isGamePaused = false;
    isRevive = false;
    isGameStarted = false;
    isGameEnded = true;

    StageManager* stages = StageManager::Instance();
    // No space between "stage" and the number: "Gem collected on stage12: 3".
    if (KVB::isDebugBuild)
        KVB::Log("Gem collected on stage" + std::to_string(stages ? stages->CurrentStage() : 0) +
                 ": " + std::to_string(gemOnStage));

    UIManager* ui = UIManager::Instance();
    if (!win) {
        // Stage, weather and zone stay; the player and rivals are left as they are.
        engine::Platform().vibration.Vibrate(FINISH_VIBRATION_MS);
        if (ui) {
            ui->DieReason(diedType);
            ui->UIState(UISTATE::LOSE, 0.0f);
        }
        return;
    }

    MoveTap* player = nullptr;
    if (ResourceManager* world = ResourceManager::Instance()) {
        player = world->playerMove[0].Get();
        if (player) player->StopPlayerWin();
        StopRivals(*world);
    }
    if (player) player->ZoomOutCam();
    engine::Platform().vibration.Vibrate(FINISH_VIBRATION_MS);
    const bool bonus = stages && stages->isBonus;
    if (stages && !bonus) stages->CurrentStage(stages->CurrentStage() + 1);
    // The switch lands on a later frame, so the win screen sees the advanced progress below.
    if (ui) ui->UIState(UISTATE::WIN, 0.0f);
    // The weather cycles through the first three (the zone bound): RAIN and FOG only come
    // from a stored value.
    weather = weather + 1 > Const::MAX_ZONE ? 1 : weather + 1;
    // Applied by the next StartGame.
    if (saveData) saveData->Weather(weather);
    // Every five stages the zone alternates POOL, OCEAN (RIVER only from a stored value).
    if (stages && !bonus && stages->CurrentStage() % 5 == 1) {
        zone = zone + 1 > Const::MAX_ZONE - 1 ? 1 : zone + 1;
        CurrentZone(static_cast<Enums::ZONE>(zone));
    }
}

void GameManager::ResetGame() {
    isGameStarted = false;
    isGameEnded = false;
    isGamePaused = false;
    gemOnStage = 0;
    if (ResourceManager* world = ResourceManager::Instance()) {
        world->DespawnConfetti();
        world->DespawnEnemy();
        StopRivals(*world);
        if (world->playerMove[0]) world->playerMove[0]->Init();
    }
}
