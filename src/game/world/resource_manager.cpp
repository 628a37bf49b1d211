// The world objects' boot loading, their spawning and hiding, and the weather.
//
//   Boot               Preload, Init, LoadInto
//   Racers             SpawnPlayer, SpawnEnemy and their despawns, enemyPos
//   Water and weather  the name words, SBWater, SBSkybox, SpawnWater, ChangeWeather
//   Confetti
// The environments are in environment_layout.cpp.
#include "game/world/resource_manager.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/physics/rigidbody.h"
#include "engine/render/material_asset.h"
#include "engine/world.h"
#include "game/core/kvb.h"
#include "game/core/pre_loader.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/session/stage_manager.h"
#include "game/world/enemy_movement.h"

// Owns the loaded world objects and decides which of them are visible. Preload fills the slots
// once, one load after another; after that, spawning means placing and activating a loaded object,
// and despawning means deactivating it. The playable characters share one rule: slot 0 of player
// and playerMove holds the character given by playingSkin, and the two arrays are always swapped
// together. Water is picked by zone and by the stage's difficulty, while weather writes the
// current world's sky and fog and the main light.
TL_REGISTER_COMPONENT(ResourceManager)

using Enums::DIFFICULTY;
using Enums::WEATHER;
using Enums::ZONE;

namespace {

// For a weather the scene gives no density of its own.
constexpr float FOG_DENSITY = 0.02f;

// The session only cycles the first three weathers, whose light is in Const. These two follow
// their skies: an overcast high light for rain, a pale low one through the haze for fog.
constexpr std::array<engine::Vec3, 2> EXTRA_LIGHT_ROTATION = {
    engine::Vec3(45.0f, 180.0f, 0.0f),
    engine::Vec3(30.0f, -166.6f, 0.0f),
};
// Runs parallel to the rotations above: entry 0 is rain and entry 1 is fog in both arrays.
constexpr std::array<engine::Color, 2> EXTRA_LIGHT_COLOR = {
    engine::Color::FromBytes(150, 158, 168, 255),
    engine::Color::FromBytes(214, 216, 210, 255),
};

// The racer in `slot` placed and shown; null for an empty slot. A racer shown already jumps to
// its place: moved there, its body would enter every volume between, the finish line among them.
engine::GameObject* PlaceAndShow(const engine::Ref<engine::GameObject>& slot,
                                 const engine::Vec3& position, const engine::Quat& rotation) {
    engine::GameObject* racer = slot.Get();
    if (!racer) return nullptr;
    // A racer put at a start jumps there: it enters no trigger on the way from where it was.
    if (auto* body = racer->GetComponent<engine::Rigidbody>())
        body->Teleport(position);
    else
        racer->transform.SetPosition(position);
    // Rotation and position are both set before activation, so anything that runs on enabling sees
    // the racer in its final place.
    racer->transform.SetRotation(rotation);
    racer->SetActive(true);
    return racer;
}

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(false);
}

// Does nothing without a parent, so the object stays where the loader put it.
void ParentUnder(engine::GameObject& object, const engine::Ref<engine::GameObject>& parent) {
    if (parent) object.transform.SetParent(&parent->transform);
}

// Guards the grid lookups that follow; values outside the named ends, such as an unset zone, are
// refused.
bool IsZone(ZONE z) { return z >= ZONE::POOL && z <= ZONE::RIVER; }
bool IsDifficulty(DIFFICULTY d) { return d >= DIFFICULTY::EASY && d <= DIFFICULTY::HARD; }

}  // namespace

void ResourceManager::Reflect(engine::TypeBuilder<ResourceManager>& t) {
    t.Field("mainCam", &ResourceManager::mainCam)
        .Field("mainLight", &ResourceManager::mainLight)
        .Field("gameParent", &ResourceManager::gameParent)
        .Field("playerParent", &ResourceManager::playerParent)
        .Field("stageParent", &ResourceManager::stageParent)
        .Field("particleParent", &ResourceManager::particleParent)
        .Field("environmentParent", &ResourceManager::environmentParent)
        .Field("hideParental", &ResourceManager::hideParental)
        .Field("hideInGameProcess", &ResourceManager::hideInGameProcess)
        .Field("currentVariant", &ResourceManager::currentVariant)
        .Field("inGameProcess", &ResourceManager::inGameProcess)
        .Field("_enemy", &ResourceManager::_enemy)
        .Field("_enemyMove", &ResourceManager::_enemyMove)
        .Field("enemy", &ResourceManager::enemy)
        .Field("player", &ResourceManager::player)
        .Field("playerMove", &ResourceManager::playerMove)
        .Field("playingSkin", &ResourceManager::playingSkin)
        .Field("enemyMove", &ResourceManager::enemyMove)
        .Field("_environment", &ResourceManager::_environment)
        .Field("_environmentData", &ResourceManager::_environmentData)
        .Field("water", &ResourceManager::water)
        .Field("confetti", &ResourceManager::confetti)
        .Field("weather", &ResourceManager::weather)
        .Field("environment_6People", &ResourceManager::environment_6People)
        .Field("environment_6PeopleData", &ResourceManager::environment_6PeopleData)
        .Field("fogColors", &ResourceManager::fogColors)
        .Field("fogDensities", &ResourceManager::fogDensities);
}

void ResourceManager::Start() { gameObject->SetName("ResourceManager"); }

// ---- Boot ------------------------------------------------------------------------------------

engine::Routine ResourceManager::LoadInto(std::string path, ObjectRef& slot) {
    co_await Quarvel::PreLoader::Load(std::move(path),
                                      [&slot](engine::GameObject* made) { slot = made; });
}

engine::Routine ResourceManager::Preload() {
    // Cleared first, so a rival whose load fails reads as null rather than as an earlier object.
    enemy.fill(nullptr);
    enemyMove.fill(nullptr);
    co_await Init();

    co_await LoadInto(std::string(Const::PARTICLE_PATH) + "Confetti", confetti);
    for (int n = 1; n <= static_cast<int>(enemy.size()); ++n)
        co_await LoadInto(std::string(Const::ENEMY_PATH) + std::to_string(n), enemy[n - 1]);
    // The duel's rival has a slot of its own, apart from the six-swimmer rivals, though it uses
    // the same template path as the first of them.
    co_await LoadInto(std::string(Const::ENEMY_PATH) + "1", _enemy);

    _enemyMove = _enemy ? _enemy->GetComponent<EnemyMovement>() : nullptr;
    if (confetti) {
        ParentUnder(*confetti, environmentParent);
        // The confetti stays hidden until SpawnConfetti places it.
        confetti->SetActive(false);
    }
    // Runs after all the rival loads, since the controllers are looked up on the loaded objects.
    // Index i means the same rival in both arrays.
    for (size_t i = 0; i < enemyMove.size(); ++i)
        enemyMove[i] = enemy[i] ? enemy[i]->GetComponent<EnemyMovement>() : nullptr;

    for (int n = 1; n <= Const::MAX_SKIN; ++n) {
        co_await LoadInto(std::string(Const::PLAYER_PATH) + std::to_string(n), player[n - 1]);
        if (player[n - 1]) ParentUnder(*player[n - 1], playerParent);
        // Every character gets its controller: any of them may be chosen to play.
        playerMove[n - 1] = player[n - 1] ? player[n - 1]->GetComponent<MoveTap>() : nullptr;
        // One frame passes after each character, which spreads this long loop over many frames.
        co_await engine::NextFrame();
    }
    // The loop has just filled the slots in numbered order, and that order is the one that matches
    // character 1 playing.
    playingSkin = 1;

    for (int w = 1; w <= Const::MAX_WEATHER; ++w) {
        const std::string path =
            std::string(Const::WEATHER_PATH) + SBSkybox(static_cast<WEATHER>(w));
        // Weather values count from 1 and slots from 0. The slot is emptied first, so a failed
        // load can't leave an earlier material in it.
        engine::MaterialSlot& slot = this->weather[w - 1];
        slot = engine::MaterialSlot();
        // Anything but a material at the path leaves the slot empty.
        if (auto material = engine::LoadMaterialAsset(path)) {
            slot.SetPath(path);
            slot.Set(std::move(material));
        }
    }

    // Zones count from 1 and difficulties from 0, which is why only the zone is shifted for the
    // index.
    for (int z = 1; z <= Const::MAX_ZONE; ++z)
        for (int d = 0; d < Const::TOTAL_DIFFICULTY; ++d)
            co_await LoadInto(std::string(Const::RESOURCES_PATH) + "Water/" +
                                  SBWater(static_cast<ZONE>(z), static_cast<DIFFICULTY>(d)),
                              water[z - 1][d]);
}

// Creates the InGameProcess object that other code can reach through inGameProcess, under
// gameParent when there is one.
engine::Routine ResourceManager::Init() {
    co_await engine::NextPhysicsStep();
    engine::GameObject* host = gameObject->GetScene().CreateObject(
        "InGameProcess", gameParent ? &gameParent->transform : nullptr);
    inGameProcess = host;
    if (hideInGameProcess) host->SetHiddenFromListing(true);
    if (hideParental && gameParent) gameParent->SetHiddenFromListing(true);
}

// ---- Racers ----------------------------------------------------------------------------------

engine::GameObject* ResourceManager::SpawnPlayer(int skin, const engine::Transform& trans) {
    return SpawnPlayer(skin, trans.Position(), trans.Rotation());
}

engine::GameObject* ResourceManager::SpawnPlayer(int skin, const engine::Vec3& vec,
                                                 const engine::Quat& rot) {
    // All characters are hidden before the slots are swapped, so the previous one can't stay
    // visible after it leaves slot 0.
    DespawnPlayer();
    PlayCharacter(skin);
    // Slot 0 is shown whatever PlayCharacter answered: if the wanted character isn't loaded, the
    // previous one is placed instead.
    return PlaceAndShow(player[0], vec, rot);
}

void ResourceManager::DespawnPlayer() {
    for (const ObjectRef& character : player) Hide(character);
}

// Takes a character number, not a slot; SlotOf finds where that character sits now.
void ResourceManager::DespawnPlayer(int skin) {
    if (const int slot = SlotOf(skin); slot >= 0) Hide(player[slot]);
}

// Finds a character's slot without searching, as at most one pair is out of numbered order. With 3
// playing the slots read 3, 2, 1, 4 and so on: character 3 is in slot 0, character 1 in slot 2,
// and the others in their number minus one. Numbers out of range give -1.
int ResourceManager::SlotOf(int skin) const {
    if (skin < 1 || skin > Const::MAX_SKIN) return -1;
    if (skin == playingSkin) return 0;
    if (skin == 1) return playingSkin - 1;
    return skin - 1;
}

// Returns true only when the playing character changed. Choosing the current one or one that isn't
// loaded changes nothing, and Init is not called.
bool ResourceManager::PlayCharacter(int skin) {
    if (skin == playingSkin) return false;
    const int slot = SlotOf(skin);
    if (slot < 0 || !player[slot]) {
        QeLog::W("Character " + std::to_string(skin) +
                 " is not loaded: character " + std::to_string(playingSkin) + " plays on");
        return false;
    }
    // Back to numbered order, then the chosen one into slot 0.
    std::swap(player[0], player[playingSkin - 1]);
    std::swap(playerMove[0], playerMove[playingSkin - 1]);
    std::swap(player[0], player[skin - 1]);
    std::swap(playerMove[0], playerMove[skin - 1]);
    // Updated only after the swaps, because the first pair of them needs the old number.
    playingSkin = skin;
    // The session readied the one that played before; a run may start on this one without a
    // new game (from the menu after the shop), so it is readied here.
    if (playerMove[0]) playerMove[0]->Init();
    return true;
}

// Swaps the visible character in place, keeping its position, its facing and the camera's view.
// Does nothing unless the current character is shown in an active hierarchy.
void ResourceManager::ShowCharacter(int skin) {
    engine::GameObject* waiting = player[0].Get();
    if (!waiting || !waiting->ActiveInHierarchy()) return;
    // Copied before the swap, since slot 0 holds another object afterwards.
    const engine::Vec3 at = waiting->transform.Position();
    const engine::Quat facing = waiting->transform.Rotation();
    // Readying a controller sets the camera up for a run; the shop's view stays.
    engine::Vec3 camAt{0.0f};
    engine::Quat camTurn{};
    float fieldOfView = 0.0f;
    if (mainCam) {
        camAt = mainCam->transform->Position();
        camTurn = mainCam->transform->Rotation();
        fieldOfView = mainCam->fieldOfView;
    }
    DespawnPlayer();
    PlayCharacter(skin);
    PlaceAndShow(player[0], at, facing);
    if (mainCam) {
        // Put back last, after PlayCharacter may have moved the camera by readying the new
        // controller.
        mainCam->transform->SetPosition(camAt);
        mainCam->transform->SetRotation(camTurn);
        mainCam->fieldOfView = fieldOfView;
    }
}

// Unlike the overload taking a position, this one hides all rivals first.
engine::GameObject* ResourceManager::SpawnEnemy(const engine::Transform& trans) {
    DespawnEnemy();
    return SpawnEnemy(trans.Position(), trans.Rotation());
}

engine::GameObject* ResourceManager::SpawnEnemy(const engine::Vec3& vec, const engine::Quat& rot) {
    return PlaceAndShow(_enemy, vec, rot);
}

engine::GameObject* ResourceManager::SpawnEnemy(int index, const engine::Transform& trans) {
    return SpawnEnemy(index, trans.Position(), trans.Rotation());
}

// Hides no other rival, so calls for several indices add up to a full field. An index out of range
// gives null.
engine::GameObject* ResourceManager::SpawnEnemy(int index, const engine::Vec3& vec,
                                                const engine::Quat& rot) {
    if (index < 0 || index >= static_cast<int>(enemy.size())) return nullptr;
    return PlaceAndShow(enemy[index], vec, rot);
}

void ResourceManager::DespawnEnemy() {
    for (const ObjectRef& rival : enemy) Hide(rival);
    Hide(_enemy);
}

float ResourceManager::enemyPos(int index) {
    static constexpr std::array<float, 5> LANES = {-0.7f, 0.0f, 0.7f, 3.6f, 4.3f};
    return index >= 0 && index < static_cast<int>(LANES.size()) ? LANES[index] : 0.0f;
}

// ---- Water and weather -----------------------------------------------------------------------

std::string ResourceManager::ZoneWord(ZONE zone) {
    switch (zone) {
        case ZONE::POOL:
            return "Pool";
        case ZONE::RIVER:
            return "River";
        case ZONE::OCEAN:
            return "Ocean";
    }
    return "";
}

std::string ResourceManager::DifficultyWord(DIFFICULTY diff) {
    switch (diff) {
        case DIFFICULTY::EASY:
            return "Easy";
        case DIFFICULTY::NORMAL:
            return "Normal";
        case DIFFICULTY::HARD:
            return "Hard";
    }
    return "";
}

// POOL with HARD gives PoolHard, while RIVER with HARD gives just Hard.
std::string ResourceManager::SBWater(ZONE z, DIFFICULTY d) {
    // The river's water names are the bare difficulty words.
    return (z == ZONE::RIVER ? "" : ZoneWord(z)) + DifficultyWord(d);
}

std::string ResourceManager::SBSkybox(WEATHER w) {
    switch (w) {
        case WEATHER::SUNNY:
            return "SkyBoxSunny";
        case WEATHER::EVENING:
            return "SkyBoxEvening";
        case WEATHER::NIGHT:
            return "SkyBoxNight";
        case WEATHER::RAIN:
            return "SkyBoxRain";
        case WEATHER::FOG:
            return "SkyBoxFog";
        case WEATHER::NONE:
            break;
    }
    // Reached by NONE and by values outside the enum, which share the bare name.
    return "SkyBox";
}

// The zone comes from the caller but the difficulty from the stage's descriptor, so both are
// needed to pick a surface. Returns null when no water is shown.
engine::GameObject* ResourceManager::SpawnWater(ZONE zone, int index) {
    // Comes before the checks, so a refused request also clears the water of the stage before.
    DespawnWater();
    StageManager* stages = StageManager::Instance();
    // A stage without a descriptor, or one naming no difficulty, shows no water.
    const StageData* data = stages && index >= 0 && index < Const::MAX_STAGE
                                ? stages->_stageData[index].Get()
                                : nullptr;
    // The range checks must come before the lookup below, which uses both values as indices.
    if (!data || !IsZone(zone) || !IsDifficulty(data->stageDiff)) return nullptr;
    engine::GameObject* surface =
        water[Enums::ZoneIndex(zone)][static_cast<int>(data->stageDiff)].Get();
    if (surface) surface->SetActive(true);
    return surface;
}

void ResourceManager::DespawnWater() {
    for (const auto& row : water)
        for (const ObjectRef& surface : row)
            if (surface && surface->ActiveSelf()) surface->SetActive(false);
}

// Applies a weather in two parts: sky and fog go to the current world's settings, colour and angle
// to the main light. A weather out of range still turns fog on at the default density, but keeps
// the sky, the fog colour and the light.
void ResourceManager::ChangeWeather(WEATHER w) {
    engine::RenderSettings& settings = engine::World::Current().renderSettings;
    const int slot = Enums::WeatherIndex(w);
    const bool known = slot >= 0 && slot < Const::MAX_WEATHER;
    if (known) {
        settings.skybox = this->weather[slot];
        // The colours are scene data and may be fewer than the weathers; a slot past their end
        // keeps the previous fog colour.
        if (slot < static_cast<int>(fogColors.size())) settings.fogColor = fogColors[slot];
    }
    settings.fog = true;
    settings.fogDensity =
        known && slot < static_cast<int>(fogDensities.size()) ? fogDensities[slot] : FOG_DENSITY;
    // No weather (NONE or a value past FOG) leaves the light as it is.
    if (!known || !mainLight) return;
    // The light tables act as one list, Const first and the extras after it. With three entries in
    // Const, slot 2 reads the last of them and slot 3 reads extra entry 0. The rotation is chosen
    // by the same count, so both Const tables must have equal length.
    const int lit = static_cast<int>(Const::LIGHT_COLOR.size());
    mainLight->color = slot < lit ? Const::LIGHT_COLOR[slot] : EXTRA_LIGHT_COLOR[slot - lit];
    mainLight->transform->SetLocalEulerAngles(slot < lit ? Const::LIGHT_ROTATION[slot]
                                                         : EXTRA_LIGHT_ROTATION[slot - lit]);
}

// ---- Confetti --------------------------------------------------------------------------------

void ResourceManager::SpawnConfetti(const engine::Vec3& vec) {
    if (!confetti) return;
    // Moved while still hidden, so the confetti first appears at its new place.
    confetti->transform.SetPosition(vec);
    confetti->SetActive(true);
}

void ResourceManager::SpawnConfetti(ZONE z, DIFFICULTY d, int var) {
    // A variant that isn't loaded, or has no finish point, gives the origin, and the confetti is
    // then shown there.
    const engine::Vec3 finish = EnvironmentFinishLine(z, d, var);
    KVB::Log(fmt::format("({}, {}, {})", finish.x, finish.y, finish.z));
    SpawnConfetti(finish);
}

void ResourceManager::SpawnConfetti(DIFFICULTY d, int var) {
    SpawnConfetti(EnvironmentFinishLine(d, var));
}

// Only hides the object; it stays loaded for the next finish.
void ResourceManager::DespawnConfetti() { Hide(confetti); }
