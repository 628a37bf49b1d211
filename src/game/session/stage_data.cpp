#include "game/session/stage_data.h"

#include "engine/scene/game_object.h"

TL_REGISTER_COMPONENT(StageData)

void StageData::Reflect(engine::TypeBuilder<StageData>& t) {
    t.Field("waterSize", &StageData::waterSize)
        .Field("waterPosition", &StageData::waterPosition)
        .Field("startPosition", &StageData::startPosition)
        .Field("gemParent", &StageData::gemParent)
        .Field("trapParent", &StageData::trapParent)
        .Field("stageDiff", &StageData::stageDiff)
        .Field("gems", &StageData::gems);
}

engine::Routine StageData::Preload() {
    // Run as a child of the stage manager's routine: it must not outlive this component.
    const engine::Ref<StageData> self = this;
    if (gemParent && gemParent->transform.ChildCount() > 0) {
        gems.assign(gemParent->transform.ChildCount(), nullptr);
        for (size_t i = 0; self && gemParent && i < gems.size() &&
                           static_cast<int>(i) < gemParent->transform.ChildCount();
             ++i) {
            gems[i] = &gemParent->transform.GetChild(static_cast<int>(i))->Owner();
            if (i % 3 == 0) co_await engine::NextPhysicsStep();
        }
    }
    if (!self) co_return;
    // The trap controllers are gathered here when the trap volumes land; the pacing is kept
    // so a stage's preparation already takes the time it will.
    if (trapParent) {
        const int count = trapParent->transform.ChildCount();
        for (int i = 0; self && i < count; i += 3) co_await engine::NextPhysicsStep();
    }
}

void StageData::EnableStage() {
    // The gems pop in through the grow animation and the traps are armed; both land with the
    // gem and trap controllers.
}

void StageData::DisableStage() {
    for (const engine::Ref<engine::GameObject>& gem : gems)
        if (gem && !gem->ActiveSelf()) gem->SetActive(true);
}
