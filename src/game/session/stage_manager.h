// The stage catalogue: the player's stage number mapped onto 90 templates that repeat, looked up
// at boot; a stage's copy is made from its template the first time it is needed, shown and
// hidden, never destroyed, and the next stages are prepared in the background.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/core/singleton_component.h"
#include "game/session/stage_data.h"

class StageManager : public SingletonComponent<StageManager> {
    TL_COMPONENT(StageManager)
public:
    StageManager();

    int currentStage = 0;    // 1-based, grows without bound; through CurrentStage
    int currentSection = 0;  // read by nothing
    // Scene copies by template slot (stage n uses slot (n - 1) mod 90); empty until made.
    std::vector<engine::Ref<engine::GameObject>> _stage;
    // Stages prepared ahead in the background; never less than 2.
    int nextStageLoaded = 2;
    // Slots whose template was found at boot. A template is read only when its slot's copy is
    // made, and let go then: the copy is never destroyed, so the menu holds no stage it does
    // not show or prepare.
    std::vector<bool> _rawStage;
    std::vector<engine::Ref<StageData>> _stageData;
    // The stage on show is a bonus stage: a win then keeps the stage number. Only the scene's
    // author sets it.
    bool isBonus = false;
    int randomed = -1;       // read by nothing
    int bonusRandomed = -1;  // read by nothing

    int CurrentStage() const { return currentStage; }
    // Also stores the number under "Stage".
    void CurrentStage(int value);

    // Template slot of the current stage, and of the stage `add` ahead.
    int GetLatestStage() const { return GetLatestStage(0); }
    int GetLatestStage(int add) const;

    // Boot step: the stored stage number and the 90 templates looked up, one physics step each.
    engine::Routine Preload();
    engine::Routine _LoadRawStage();
    // Hides the stage on show and shows slot `index`.
    engine::Routine _StartStage(int index);
    // Shows slot `index`, making it first if needed, then prepares the next stages.
    engine::Routine _SpawnStage(int index);
    // Hides the first visible copy, searching from slot 0.
    void _DespawnStage();
    // Makes the copy of slot `index` if missing and gathers its content; shows it when `spawn`.
    engine::Routine LoadStage(int index, bool spawn);

    void Start() override;

    static void Reflect(engine::TypeBuilder<StageManager>& t);

private:
    // The copy of `index`, or null for a slot out of range or not made.
    engine::GameObject* Copy(int index) const;
    engine::Routine ShowStage(int index);
};
