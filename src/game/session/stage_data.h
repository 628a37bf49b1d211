// The root component of every stage template: the stage's difficulty and its gems and trap
// volumes, gathered once from two child groups and switched on each time the stage is shown.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "game/core/enums.h"
#include "game/player/traps.h"
#include "game/world/gem.h"

class StageData : public engine::Component {
    TL_COMPONENT(StageData)
public:
    engine::Vec3 waterSize{0.0f};                   // read by nothing
    engine::Vec3 waterPosition{0.0f};               // read by nothing
    engine::Ref<engine::GameObject> startPosition;  // read by nothing
    // The direct children of these groups are the stage's gems and trap volumes; either may be
    // left empty.
    engine::Ref<engine::GameObject> gemParent;
    engine::Ref<engine::GameObject> trapParent;
    // Becomes the session's difficulty when the stage is shown.
    Enums::DIFFICULTY stageDiff = Enums::DIFFICULTY::EASY;
    // The gem objects, filled by Preload; empty until then (and for a stage without gems).
    std::vector<engine::Ref<engine::GameObject>> gems;
    // The gems' controllers, reset each time the stage is shown or hidden. Preload fills it
    // from the gem objects when the template leaves it empty.
    std::vector<engine::Ref<Gem>> gemData;
    // One per child of trapParent, filled by Preload; a child without Traps leaves its slot
    // empty.
    std::vector<engine::Ref<Traps>> traps;

    // Gathers the gems and traps, one physics step per three children so a stage full of them
    // is spread over frames while the previous stage is played.
    engine::Routine Preload();
    // Every time the stage is shown.
    void EnableStage();
    // Brings back the gems taken in the last run; nothing in the game calls it.
    void DisableStage();

    static void Reflect(engine::TypeBuilder<StageData>& t);

private:
    void ResetGems();
};
