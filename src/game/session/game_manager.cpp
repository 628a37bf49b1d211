#include "game/session/game_manager.h"

#include "engine/platform/build_info.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/constants.h"
#include "game/core/qe_log.h"
#include "game/screens/ui_manager.h"
#include "game/session/stored_range.h"

TL_REGISTER_COMPONENT(GameManager)

using Enums::UISTATE;

namespace {
constexpr int FINISH_VIBRATION_MS = 300;
}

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
        .Field("saveData", &GameManager::saveData);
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
    co_return;
}

void GameManager::FinishGame(bool win, Enums::OBSTACLE diedType) {
    isGamePaused = false;
    isRevive = false;
    isGameStarted = false;
    isGameEnded = true;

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

    engine::Platform().vibration.Vibrate(FINISH_VIBRATION_MS);
    // The switch lands on a later frame, so the win screen sees the advanced progress below.
    if (ui) ui->UIState(UISTATE::WIN, 0.0f);
    // The weather cycles through the first three (the zone bound): RAIN and FOG only come
    // from a stored value.
    weather = weather + 1 > Const::MAX_ZONE ? 1 : weather + 1;
    // Applied by the next StartGame.
    if (saveData) saveData->Weather(weather);
}

void GameManager::ResetGame() {
    isGameStarted = false;
    isGameEnded = false;
    isGamePaused = false;
    gemOnStage = 0;
}
