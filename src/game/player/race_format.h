// The race format of the stage in play, from its number: every tenth stage six swimmers,
// every other fifth a duel, the rest solo; and the lane the playing swimmer keeps in it.
#pragma once

#include "game/session/stage_manager.h"

namespace race_format {

inline int CurrentStageNumber() {
    const StageManager* stages = StageManager::Instance();
    return stages ? stages->CurrentStage() : 0;
}

inline bool IsSixSwimmerStage(int stage) { return stage % 10 == 0; }
inline bool IsDuelStage(int stage) { return stage % 5 == 0 && !IsSixSwimmerStage(stage); }
inline bool IsSixSwimmerStage() { return IsSixSwimmerStage(CurrentStageNumber()); }
inline bool IsDuelStage() { return IsDuelStage(CurrentStageNumber()); }

// World z of the playing swimmer's lane.
inline float LaneZ() {
    const int stage = CurrentStageNumber();
    if (IsSixSwimmerStage(stage)) return 2.9f;
    if (IsDuelStage(stage)) return 0.35f;
    return 0.0f;
}

}  // namespace race_format
