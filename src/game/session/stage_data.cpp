/*
 * Gathers a stage's gems and traps from the children of two groups, then switches them on for each
 * showing. Preload fills the lists that EnableStage, DisableStage and ResetGems walk, so it has to
 * finish before the stage is shown. It waits between children, and the stage or a group may be
 * gone when it resumes, so its loops test both again on each pass.
 */
#include "game/session/stage_data.h"

#include "engine/scene/game_object.h"
#include "game/core/pre_loader.h"
#include "game/world/animation_object_manager.h"

TL_REGISTER_COMPONENT(StageData)

void StageData::Reflect(engine::TypeBuilder<StageData>& t) {
    t.Field("waterSize", &StageData::waterSize)
        .Field("waterPosition", &StageData::waterPosition)
        .Field("startPosition", &StageData::startPosition)
        .Field("gemParent", &StageData::gemParent)
        .Field("trapParent", &StageData::trapParent)
        .Field("stageDiff", &StageData::stageDiff)
        .Field("gems", &StageData::gems)
        .Field("gemData", &StageData::gemData)
        .Field("traps", &StageData::traps);
}

engine::Routine StageData::Preload() {
    // Run as a child of the stage manager's routine: it must not outlive this component.
    const engine::Ref<StageData> self = this;
    // Read before the loop, because the list stops being empty at the first gem. A list filled by
    // the template or by an earlier run is kept, so a second Preload adds no duplicates.
    const bool collectGemData = gemData.empty();
    if (gemParent && gemParent->transform.ChildCount() > 0) {
        // Full size at once, so slot i stands for child i; a slot not reached yet is null and gets
        // skipped.
        gems.assign(gemParent->transform.ChildCount(), nullptr);
        for (size_t i = 0; self && gemParent && i < gems.size() &&
                           static_cast<int>(i) < gemParent->transform.ChildCount();
             ++i) {
            engine::GameObject& gem = gemParent->transform.GetChild(static_cast<int>(i))->Owner();
            gems[i] = &gem;
            if (Gem* controller = gem.GetComponent<Gem>(); controller && collectGemData)
                gemData.push_back(controller);
            // Waits after children 0, 3, 6 and so on: seven gems take three steps.
            if (i % 3 == 0) co_await engine::NextPhysicsStep();
        }
    }
    // Without this, the trap loop would read members of a destroyed component.
    if (!self) co_return;
    if (trapParent && trapParent->transform.ChildCount() > 0) {
        traps.assign(trapParent->transform.ChildCount(), nullptr);
        for (size_t i = 0; self && trapParent && i < traps.size() &&
                           static_cast<int>(i) < trapParent->transform.ChildCount();
             ++i) {
            traps[i] = Quarvel::PreLoader::Get<Traps>(
                &trapParent->transform.GetChild(static_cast<int>(i))->Owner());
            if (i % 3 == 0) co_await engine::NextPhysicsStep();
        }
    }
}

void StageData::EnableStage() {
    for (const engine::Ref<engine::GameObject>& gem : gems) {
        if (!gem) continue;
        // The callback holds its own Ref, so it can tell when the gem is gone before it runs.
        const engine::Ref<engine::GameObject> shown = gem;
        Anim::AnimationObjectManager::Growth(gem->transform, engine::Vec3(1.0f), Gem::POP_SECONDS,
                                             false, [shown] {
                                                 if (shown) shown->SetActive(true);
                                             });
    }
    ResetGems();
    // A trap group child without Traps is an authoring fault the content check reports.
    for (const engine::Ref<Traps>& trap : traps)
        if (trap) trap->EnableTraps();
}

void StageData::DisableStage() {
    for (const engine::Ref<Traps>& trap : traps)
        if (trap) trap->DisableTraps();
    for (const engine::Ref<engine::GameObject>& gem : gems)
        if (gem && !gem->ActiveSelf()) gem->SetActive(true);
    ResetGems();
}

// Works through the controllers: a gem object without a Gem component is shown but not reset.
void StageData::ResetGems() {
    for (const engine::Ref<Gem>& gem : gemData)
        if (gem) gem->ResetGem();
}
