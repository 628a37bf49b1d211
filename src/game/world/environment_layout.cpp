// The environment half of the world resources: choosing, loading, showing and hiding
// environments, placing the racers at their start, and the course queries.
//
//   Names              SBEnvironment, SBEnvironment6People
//   Spawning           SpawnEnvironment, SpawnEnvironment6People, ShowEnvironment, PlaceRacers
//   Loading            _LoadEnvironment, _LoadEnvironment6People
//   Hiding             _DespawnEnvironment, Despawn6PeopleEnvironment
//   Queries            EnvironmentStartLine, EnvironmentFinishLine, EnvironmentRange
#include <string>

#include "engine/platform/platform_services.h"
#include "game/core/pre_loader.h"
#include "game/core/qe_log.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/resource_manager.h"

using Enums::DIFFICULTY;
using Enums::ZONE;

namespace {

// Turns a zone, a difficulty and a random variant into a visible course, and answers where that
// course starts and ends. A spawn routine hides what both grids show, draws a variant, then shows
// the object already in its slot or loads it first. Both ways meet in ShowEnvironment, which
// writes the board, places the racers and sets the lamps. Objects and descriptors sit in parallel
// grids under the same indices, and a filled slot is reused by later spawns. The queries read the
// descriptors alone, so they answer with zeros until a variant has been loaded.
const engine::Vec3 FORWARD = {0.0f, 0.0f, 1.0f};
// Racers of the duel and six-swimmer formats face down the course.
const engine::Vec3 FACING = {0.0f, -90.0f, 0.0f};
// Half the gap of a duel: one racer goes 0.35 below the spawn's z and the other 0.35 above, which
// puts them 0.7 apart.
constexpr float DUEL_LANE = 0.35f;
constexpr float SIX_SWIMMER_PLAYER_LANE = 2.9f;

// Variants count from 0 in the grids but from 1 in asset names: variant 0 of EnvironmentPoolEasy
// is loaded as EnvironmentPoolEasy1.
std::string VariantPath(const std::string& name, int variant) {
    return std::string(Const::ENVIRONMENT_PATH) + name + std::to_string(variant + 1);
}

// These checks run before a value is used as a grid index. They compare against the first and last
// enum names, so a value added outside those ends is refused until the check is widened.
bool InGrid(ZONE z) { return z >= ZONE::POOL && z <= ZONE::RIVER; }
bool InGrid(DIFFICULTY d) { return d >= DIFFICULTY::EASY && d <= DIFFICULTY::HARD; }
bool InGrid(int variant) { return variant >= 0 && variant < Const::MAX_ENVIRONMENT_VARIANT; }

// Gives 0 without a stage manager. Zero divides by both 5 and 10, so the two format choices then
// act as they do on stage 10.
int CurrentStageNumber() {
    const StageManager* stages = StageManager::Instance();
    return stages ? stages->CurrentStage() : 0;
}

// Hides the first active variant of one (zone, difficulty) or difficulty.
void HideFirstActive(
    const std::array<engine::Ref<engine::GameObject>, Const::MAX_ENVIRONMENT_VARIANT>& variants) {
    for (const engine::Ref<engine::GameObject>& environment : variants) {
        // ActiveSelf reads the object's own flag, so an environment under a hidden parent still
        // counts as shown and gets switched off.
        if (environment && environment->ActiveSelf()) {
            environment->SetActive(false);
            return;
        }
    }
}

// An unset point reads as the origin, which a caller can't tell from a point really placed there.
engine::Vec3 PointOf(const engine::Ref<engine::GameObject>& point) {
    return point ? point->transform.Position() : engine::Vec3(0.0f);
}

// A course missing either end has no length, rather than a distance to the origin.
float CourseLength(const Environment* data) {
    if (!data || !data->playerSpawn || !data->finishLine) return 0.0f;
    // The straight distance in all three axes, not only along the course: ends that differ by 30
    // in x and 40 in z give 50.
    return glm::distance(data->playerSpawn->transform.Position(),
                         data->finishLine->transform.Position());
}

}  // namespace

// ---- Names -----------------------------------------------------------------------------------

std::string ResourceManager::SBEnvironment(ZONE zone, DIFFICULTY diff) {
    return "Environment" + ZoneWord(zone) + DifficultyWord(diff);
}

// The zone is fixed to Ocean, so difficulty alone picks the name: HARD gives
// EnvironmentOceanHard6People.
std::string ResourceManager::SBEnvironment6People(DIFFICULTY diff) {
    return "EnvironmentOcean" + DifficultyWord(diff) + "6People";
}

// ---- Spawning --------------------------------------------------------------------------------

ResourceManager::RaceFormat ResourceManager::OrdinaryFormat() {
    // Every fifth stage is a duel: stages 1 to 4 are solo, 5 is a duel, 6 is solo again.
    return CurrentStageNumber() % 5 != 0 ? RaceFormat::SOLO : RaceFormat::DUEL;
}

ResourceManager::RaceFormat ResourceManager::SixSwimmerFormat() {
    // Only stages divisible by 10 place six swimmers. On stage 15, say, the environment is still
    // shown but the racers are not moved.
    return CurrentStageNumber() % 10 == 0 ? RaceFormat::SIX_SWIMMER : RaceFormat::NOBODY;
}

engine::Routine ResourceManager::SpawnEnvironment(ZONE zone, DIFFICULTY diff) {
    // Both kinds are hidden before the draw, because the environment on show may come from either
    // grid and the new one may be a different variant.
    _DespawnEnvironment();
    Despawn6PeopleEnvironment();
    currentVariant = engine::Platform().random.Range(0, Const::MAX_ENVIRONMENT_VARIANT);
    if (InGrid(zone) && InGrid(diff)) {
        const int z = Enums::ZoneIndex(zone);
        const int d = static_cast<int>(diff);
        // A filled slot is shown at once. An empty one is loaded with spawn set, and the loader
        // then makes the same ShowEnvironment call itself.
        if (engine::GameObject* environment = _environment[z][d][currentVariant].Get())
            ShowEnvironment(*environment, _environmentData[z][d][currentVariant].Get(),
                            OrdinaryFormat());
        else
            co_await _LoadEnvironment(zone, diff, currentVariant, true);
    } else {
        // The previous environment is already hidden here, so a refused zone or difficulty leaves
        // no course on show.
        QeLog::W("No environment for zone " + std::to_string(static_cast<int>(zone)) +
                 ", difficulty " + std::to_string(static_cast<int>(diff)));
    }
    // Reached on every path, so a caller awaiting the spawn resumes after a physics step whether
    // the environment was ready, loaded or refused.
    co_await engine::NextPhysicsStep();
}

engine::Routine ResourceManager::SpawnEnvironment6People(DIFFICULTY diff) {
    Despawn6PeopleEnvironment();
    _DespawnEnvironment();
    currentVariant = engine::Platform().random.Range(0, Const::MAX_ENVIRONMENT_VARIANT);
    if (InGrid(diff)) {
        const int d = static_cast<int>(diff);
        if (engine::GameObject* environment = environment_6People[d][currentVariant].Get())
            ShowEnvironment(*environment, environment_6PeopleData[d][currentVariant].Get(),
                            SixSwimmerFormat());
        else
            co_await _LoadEnvironment6People(diff, currentVariant, true);
    } else {
        QeLog::W("No six-swimmer environment for difficulty " +
                 std::to_string(static_cast<int>(diff)));
    }
    co_await engine::NextPhysicsStep();
}

// Expects a loaded object; data may be null. The order matters: the environment is moved to the
// origin before the racers are placed, since a spawn point beneath it has its final world position
// only then.
void ResourceManager::ShowEnvironment(engine::GameObject& environment, Environment* data,
                                      RaceFormat format) {
    environment.SetActive(true);
    environment.transform.SetPosition(engine::Vec3(0.0f));
    // An environment without its descriptor is scenery only: no board, racers or lighting.
    if (!data) return;
    data->ChangeStageText("Stage\n" + std::to_string(CurrentStageNumber()));
    PlaceRacers(*data, format);
    const GameManager* session = GameManager::Instance();
    // The lamps are set on each showing, not only at night, so an environment last used at night
    // is switched off again. Without a session they are off.
    data->EnableLight(session && session->weather == static_cast<int>(Enums::WEATHER::NIGHT));
}

void ResourceManager::PlaceRacers(const Environment& data, RaceFormat format) {
    // Tested before the spawn point, so a format that places no racers gives no warning about a
    // missing one.
    if (format == RaceFormat::NOBODY) return;
    if (!data.playerSpawn) {
        QeLog::W("The environment " + data.gameObject->Name() +
                 " has no player spawn: the racers stay where they are");
        return;
    }
    const GameManager* session = GameManager::Instance();
    // Character 1 stands in while there is no session or no save data.
    const int skin = session && session->saveData ? session->saveData->CurrentSkin() : 1;
    const engine::Transform& spawn = data.playerSpawn->transform;
    const engine::Vec3 p = spawn.Position();
    const engine::Quat facing = engine::EulerToQuat(FACING);
    switch (format) {
        case RaceFormat::SOLO:
            // A solo swimmer takes the spawn point's own rotation; the other formats replace it
            // with FACING.
            SpawnPlayer(skin, spawn);
            break;
        case RaceFormat::DUEL:
            // With the spawn at z 10, the rival starts at 9.65 and the player at 10.35.
            SpawnEnemy(p - DUEL_LANE * FORWARD, facing);
            SpawnPlayer(skin, p + DUEL_LANE * FORWARD, facing);
            break;
        case RaceFormat::SIX_SWIMMER:
            for (int i = 0; i < static_cast<int>(enemy.size()); ++i)
                SpawnEnemy(i, p + enemyPos(i) * FORWARD, facing);
            // With the spawn at z 10, the five lanes of enemyPos put rivals at 9.3, 10, 10.7, 13.6
            // and 14.3, and the player takes 12.9.
            SpawnPlayer(skin, p + SIX_SWIMMER_PLAYER_LANE * FORWARD, facing);
            break;
        case RaceFormat::NOBODY:
            break;
    }
}

// ---- Loading ---------------------------------------------------------------------------------

engine::Routine ResourceManager::_LoadEnvironment(ZONE zone, DIFFICULTY diff, int variant,
                                                  bool spawn) {
    if (!InGrid(zone) || !InGrid(diff) || !InGrid(variant)) co_return;
    const int z = Enums::ZoneIndex(zone);
    const int d = static_cast<int>(diff);
    // The load callback writes through this reference after the routine has been suspended. It
    // names an element of a member grid, so it stays valid as long as the manager does.
    ObjectRef& slot = _environment[z][d][variant];
    if (!slot) {
        co_await Quarvel::PreLoader::Load(
            VariantPath(SBEnvironment(zone, diff), variant),
            [&slot](engine::GameObject* made) { slot = made; }, false);
        QeLog::W("Zone " + std::to_string(z));
        QeLog::W("Diff " + std::to_string(d));
        QeLog::W("Var " + std::to_string(variant));
        // A missing template leaves the slot empty; the next draw of it tries again.
        if (!slot) co_return;
        // Without an environment parent, SetParent gets null instead of being skipped.
        slot->transform.SetParent(environmentParent ? &environmentParent->transform : nullptr);
        // Stored beside the object under the same indices. It may be null, in which case
        // ShowEnvironment shows bare scenery.
        _environmentData[z][d][variant] = Quarvel::PreLoader::Get<Environment>(slot.Get());
    }
    // With spawn false the routine only fills the slot, ready for a later SpawnEnvironment.
    if (!spawn) co_return;
    ShowEnvironment(*slot, _environmentData[z][d][variant].Get(), OrdinaryFormat());
}

// Works like _LoadEnvironment on the six-swimmer grid, which has no zone index.
engine::Routine ResourceManager::_LoadEnvironment6People(DIFFICULTY diff, int variant, bool spawn) {
    if (!InGrid(diff) || !InGrid(variant)) co_return;
    const int d = static_cast<int>(diff);
    ObjectRef& slot = environment_6People[d][variant];
    if (!slot) {
        co_await Quarvel::PreLoader::Load(
            VariantPath(SBEnvironment6People(diff), variant),
            [&slot](engine::GameObject* made) { slot = made; }, false);
        if (!slot) co_return;
        slot->transform.SetParent(environmentParent ? &environmentParent->transform : nullptr);
        environment_6PeopleData[d][variant] = Quarvel::PreLoader::Get<Environment>(slot.Get());
    }
    if (!spawn) co_return;
    ShowEnvironment(*slot, environment_6PeopleData[d][variant].Get(), SixSwimmerFormat());
}

// ---- Hiding ----------------------------------------------------------------------------------

void ResourceManager::_DespawnEnvironment() {
    // Hides at most one variant for each zone and difficulty pair.
    for (const auto& zone : _environment)
        for (const auto& variants : zone) HideFirstActive(variants);
}

void ResourceManager::Despawn6PeopleEnvironment() {
    for (const auto& variants : environment_6People) HideFirstActive(variants);
}

// ---- Queries ---------------------------------------------------------------------------------

const Environment* ResourceManager::Descriptor(ZONE z, DIFFICULTY d, int var) const {
    // Null means either an index outside the grid or a variant not loaded yet; the queries treat
    // both alike.
    if (!InGrid(z) || !InGrid(d) || !InGrid(var)) return nullptr;
    return _environmentData[Enums::ZoneIndex(z)][static_cast<int>(d)][var].Get();
}

const Environment* ResourceManager::Descriptor(DIFFICULTY d, int var) const {
    if (!InGrid(d) || !InGrid(var)) return nullptr;
    return environment_6PeopleData[static_cast<int>(d)][var].Get();
}

engine::Vec3 ResourceManager::EnvironmentStartLine(ZONE z, DIFFICULTY d, int var) const {
    const Environment* data = Descriptor(z, d, var);
    return data ? PointOf(data->playerSpawn) : engine::Vec3(0.0f);
}

engine::Vec3 ResourceManager::EnvironmentStartLine(DIFFICULTY d, int var) const {
    const Environment* data = Descriptor(d, var);
    return data ? PointOf(data->playerSpawn) : engine::Vec3(0.0f);
}

engine::Vec3 ResourceManager::EnvironmentFinishLine(ZONE z, DIFFICULTY d, int var) const {
    const Environment* data = Descriptor(z, d, var);
    return data ? PointOf(data->finishLine) : engine::Vec3(0.0f);
}

engine::Vec3 ResourceManager::EnvironmentFinishLine(DIFFICULTY d, int var) const {
    const Environment* data = Descriptor(d, var);
    return data ? PointOf(data->finishLine) : engine::Vec3(0.0f);
}

float ResourceManager::EnvironmentRange(ZONE z, DIFFICULTY d, int var) const {
    return CourseLength(Descriptor(z, d, var));
}

// Gives 0 for an unloaded variant or one lacking either end, so check it before dividing by it.
float ResourceManager::EnvironmentRange(DIFFICULTY d, int var) const {
    return CourseLength(Descriptor(d, var));
}
