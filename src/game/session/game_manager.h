// The game session: whether a run is in play, ended or paused, the zone, weather and stage
// difficulty, the gems of the current run, and the start, finish and reset of a game.
#pragma once

#include "engine/routine/routine.h"
#include "game/core/enums.h"
#include "game/core/singleton_component.h"
#include "game/services/ads_manager.h"
#include "game/session/save_data.h"

class GameManager : public SingletonComponent<GameManager> {
    TL_COMPONENT(GameManager)
public:
    bool allowMultiTouch = true;  // read by nothing
    // A run is in play. StartGame does not set it: the run begins when the player starts it.
    bool isGameStarted = false;
    // From FinishGame until the next reset, start or revive.
    bool isGameEnded = false;
    bool isGamePaused = false;
    int skinIndex = 1;
    // Zone progression counter and weather (a WEATHER value); both 0 until Preload.
    int zone = 0;
    int weather = 0;
    bool isRevive = false;
    Enums::ZONE currentZone = static_cast<Enums::ZONE>(0);
    // Of the stage on show; written by the stage manager when it shows one.
    Enums::DIFFICULTY currentDiff = Enums::DIFFICULTY::EASY;
    int gemOnStage = 0;  // gems taken in the current run
    // The saved player state; when the scene leaves it empty, Preload finds or adds it on
    // this object.
    engine::Ref<SaveData> saveData;
    // The only way to adverts; may be empty (a scene without them).
    engine::Ref<AdsManager> adsManager;

    Enums::ZONE CurrentZone() const { return currentZone; }
    // Also stores the zone under "Zone".
    void CurrentZone(Enums::ZONE value);

    // Boot step: the stored zone and the save data.
    engine::Routine Preload();
    // Reset, weather, show the current stage. Run by the boot and between runs.
    engine::Routine StartGame();
    // Ends the run. A win advances stage, weather and zone and opens the win screen, a loss
    // only opens the lose screen. Callers call it once per run.
    void FinishGame(bool win, Enums::OBSTACLE diedType);
    void ResetGame();

    void Start() override;
    // Stores the daily timestamps once more on an orderly quit.
    void OnApplicationQuit() override;

    static void Reflect(engine::TypeBuilder<GameManager>& t);
};
