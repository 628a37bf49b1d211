/*
 * Makes stage copies from templates, shows one and prepares the following ones ahead. Preload
 * comes first, as it records which templates exist and LoadStage refuses the others. _StartStage
 * hides the shown copy, then _SpawnStage loads the wanted slot if needed, shows it and starts
 * loading the next ones. Stage numbers count from 1 and keep growing, while slots count from 0 and
 * wrap at MAX_STAGE; the three vectors share the slot index.
 */
#include "game/session/stage_manager.h"

#include <fmt/format.h>

#include <limits>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/constants.h"
#include "game/core/pre_loader.h"
#include "game/core/qe_log.h"
#include "game/session/game_manager.h"
#include "game/session/stored_range.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(StageManager)

namespace {

bool InCatalogue(int index) { return index >= 0 && index < Const::MAX_STAGE; }

// Template names count from 1: slot 0 gives a path ending in "Stage1".
std::string TemplatePath(int index) {
    return std::string(Const::STAGE_PATH) + "Stage" + std::to_string(index + 1);
}

// Where a stage sits: the lane offset of its race format (six swimmers, duel, solo).
engine::Vec3 StagePlace(int stageNumber) {
    // Ten is tested before five, since its multiples pass both tests: stage 20 gets 2.9, stage 15
    // gets 0.35 and stage 7 gets 0.
    if (stageNumber % 10 == 0) return {0.0f, 0.0f, 2.9f};
    if (stageNumber % 5 == 0) return {0.0f, 0.0f, 0.35f};
    return {0.0f, 0.0f, 0.0f};
}

}  // namespace

// Full size from the start, so Copy can index a slot before Preload has run.
StageManager::StageManager()
    : _stage(Const::MAX_STAGE), _rawStage(Const::MAX_STAGE), _stageData(Const::MAX_STAGE) {}

void StageManager::Reflect(engine::TypeBuilder<StageManager>& t) {
    t.Field("currentStage", &StageManager::currentStage)
        .Field("currentSection", &StageManager::currentSection)
        .Field("_stage", &StageManager::_stage)
        .Field("nextStageLoaded", &StageManager::nextStageLoaded)
        .Field("_stageData", &StageManager::_stageData)
        .Field("isBonus", &StageManager::isBonus)
        .Field("randomed", &StageManager::randomed)
        .Field("bonusRandomed", &StageManager::bonusRandomed);
}

void StageManager::Start() {
    gameObject->SetName("StageManager");
    // Anything below 2 becomes 2, so _SpawnStage looks at least two stages ahead.
    if (nextStageLoaded <= 1) nextStageLoaded = 2;
}

void StageManager::CurrentStage(int value) {
    currentStage = value;
    engine::Prefs().SetInt("Stage", value);
}

// Turns a stage number into a slot. With a catalogue of 50, say, stage 7 gives slot 6, stage 50
// has remainder 0 and gives slot 49, and stage 51 wraps to slot 0.
int StageManager::GetLatestStage(int add) const {
    const int k = (currentStage + add) % Const::MAX_STAGE;
    return k != 0 ? k - 1 : Const::MAX_STAGE - 1;
}

// Null for an index out of range as well as for a slot not loaded; LoadStage tells the two apart
// in its message.
engine::GameObject* StageManager::Copy(int index) const {
    return InCatalogue(index) ? _stage[index].Get() : nullptr;
}

// ---- Loading ---------------------------------------------------------------------------------

engine::Routine StageManager::Preload() {
    _stage.assign(Const::MAX_STAGE, nullptr);
    _stageData.assign(Const::MAX_STAGE, nullptr);
    _rawStage.assign(Const::MAX_STAGE, false);
    // The field, not the property: nothing is written back.
    currentStage = ReadStoredInt("Stage", 1, 1, std::numeric_limits<int32_t>::max());
    co_await _LoadRawStage();
}

engine::Routine StageManager::_LoadRawStage() {
    for (int i = 0; i < Const::MAX_STAGE; ++i) {
        QeLog::D("Load Raw Stage..." + std::to_string(i + 1), "StageManager");
        // Awaited one by one, so every flag is set before Preload ends. A slot whose flag stays
        // false is never loaded.
        co_await Quarvel::PreLoader::Find(TemplatePath(i),
                                          [this, i](bool found) { _rawStage[i] = found; });
    }
}

// Makes the copy only when the slot is empty, but gathers the stage's content on each call. A
// failure is logged, not returned: the slot just stays empty.
engine::Routine StageManager::LoadStage(int index, bool spawn) {
    if (!Copy(index)) {
        std::string error;
        std::shared_ptr<const engine::Template> raw;
        if (!InCatalogue(index)) {
            error = fmt::format("Stage slot {} is outside the catalogue of {}", index,
                                Const::MAX_STAGE);
        } else {
            // Not kept by the asset cache: the copy is all the game uses of it from now on.
            if (_rawStage[index])
                raw = engine::Assets().LoadUnkept<engine::Template>(TemplatePath(index));
            if (!raw)
                error =
                    fmt::format("Stage slot {} has no template ({})", index, TemplatePath(index));
        }
        // An empty error means raw was loaded, which the dereference below relies on.
        if (!error.empty()) {
            QeLog::W(error + " | Therefore break the loop");
        } else {
            const ResourceManager* world = ResourceManager::Instance();
            engine::GameObject* parent = world ? world->stageParent.Get() : nullptr;
            engine::GameObject* copy =
                engine::Instantiate(*raw, parent ? &parent->transform : nullptr);
            // The slot is filled before this routine first waits, so a later call for the same
            // slot finds the copy and makes no second one.
            _stage[index] = copy;
            // Hidden until ShowStage, or a stage prepared ahead would appear during the current
            // run.
            copy->SetActive(false);
            _stageData[index] = Quarvel::PreLoader::Get<StageData>(copy);
        }
    }
    if (StageData* data = InCatalogue(index) ? _stageData[index].Get() : nullptr)
        co_await data->Preload();
    // Comes after the content is gathered, as EnableStage walks those lists.
    if (spawn) co_await ShowStage(index);
    co_await engine::NextPhysicsStep();
}

// ---- Showing ---------------------------------------------------------------------------------

engine::Routine StageManager::_StartStage(int index) {
    // Must come before the spawn: _DespawnStage hides the first active copy it meets, which could
    // otherwise be the new one. Restarting the same stage hides and shows the same copy.
    _DespawnStage();
    co_await _SpawnStage(index);
}

engine::Routine StageManager::_SpawnStage(int index) {
    if (!Copy(index))
        co_await LoadStage(index, true);
    else
        co_await ShowStage(index);
    // Not awaited: the copies are made at once, their content over a few physics steps, long
    // before the current run can end.
    for (int add = 1; add <= nextStageLoaded; ++add) {
        // Counted from currentStage, not from index, and wraps to slot 0 past the end of the
        // catalogue.
        const int k = GetLatestStage(add);
        if (!Copy(k)) StartRoutine(LoadStage(k, false));
    }
}

engine::Routine StageManager::ShowStage(int index) {
    engine::GameObject* copy = Copy(index);
    // A slot whose copy could not be made has been reported by LoadStage; there is nothing to
    // show.
    if (!copy) co_return;
    copy->SetActive(true);
    StageData* data = _stageData[index].Get();
    if (data) data->EnableStage();
    GameManager* session = GameManager::Instance();
    ResourceManager* world = ResourceManager::Instance();
    if (world && session) world->SpawnWater(session->CurrentZone(), index);
    // Set before the environment is spawned, which takes this difficulty.
    if (data && session) session->currentDiff = data->stageDiff;
    // Placed by stage number, not by slot, because the race format follows the number.
    copy->transform.SetPosition(StagePlace(currentStage));
    if (!world || !session) co_return;
    // The same test by which StagePlace picks its 2.9 offset, so place and environment agree.
    if (currentStage % 10 != 0)
        co_await world->SpawnEnvironment(session->CurrentZone(), session->currentDiff);
    else
        co_await world->SpawnEnvironment6People(session->currentDiff);
}

void StageManager::_DespawnStage() {
    // Stops at the first active copy, counting on one stage being shown at a time. The copy stays
    // in its slot, so showing it again needs no load.
    for (const engine::Ref<engine::GameObject>& copy : _stage) {
        if (copy && copy->ActiveSelf()) {
            copy->SetActive(false);
            return;
        }
    }
}
