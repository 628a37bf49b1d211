// The world resources: the characters, rivals, water surfaces, skies, confetti and environments,
// loaded once and afterwards only placed, shown and hidden; the weather's sky, fog and light;
// the racers' placement at an environment's start, and the course queries of the screens.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_slot.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/core/constants.h"
#include "game/core/enums.h"
#include "game/core/singleton_component.h"
#include "game/world/environment.h"

class EnemyMovement;
class MoveTap;

// [zone - 1][difficulty], [difficulty][variant] and [zone - 1][difficulty][variant].
template <class T>
using ZoneDiffGrid = std::array<std::array<T, Const::TOTAL_DIFFICULTY>, Const::MAX_ZONE>;
template <class T>
using DiffVariantGrid =
    std::array<std::array<T, Const::MAX_ENVIRONMENT_VARIANT>, Const::TOTAL_DIFFICULTY>;
template <class T>
using ZoneDiffVariantGrid = std::array<DiffVariantGrid<T>, Const::MAX_ZONE>;

class ResourceManager : public SingletonComponent<ResourceManager> {
    TL_COMPONENT(ResourceManager)
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Set in the scene.
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Light> mainLight;
    ObjectRef gameParent;
    ObjectRef playerParent;
    ObjectRef stageParent;
    ObjectRef particleParent;
    ObjectRef environmentParent;  // also holds the confetti
    // Keep gameParent / the "InGameProcess" object out of the object listing.
    bool hideParental = false;
    bool hideInGameProcess = false;

    // Variant of the environment spawned last; the screens' course queries use it.
    int currentVariant = 0;
    ObjectRef inGameProcess;
    ObjectRef _enemy;  // the duel rival, a second copy of the first rival
    engine::Ref<EnemyMovement> _enemyMove;
    std::array<ObjectRef, 5> enemy;
    // One per character template, slot n - 1 holding character n, except that slot 0 always
    // holds the character that plays: choosing character s swaps slots 0 and s - 1.
    std::array<ObjectRef, Const::MAX_SKIN> player;
    // The characters' swim controllers, in the slots of `player`; slot 0 is the one that plays.
    std::array<engine::Ref<MoveTap>, Const::MAX_SKIN> playerMove;
    // The number (1-based) of the character in slot 0.
    int playingSkin = 1;
    // The race rivals' controllers, in the order of `enemy`.
    std::array<engine::Ref<EnemyMovement>, 5> enemyMove;
    ZoneDiffVariantGrid<ObjectRef> _environment;
    ZoneDiffVariantGrid<engine::Ref<Environment>> _environmentData;
    ZoneDiffGrid<ObjectRef> water;
    ObjectRef confetti;
    // Skybox per weather - 1; an empty slot (no path, no material) draws no sky.
    std::array<engine::MaterialSlot, Const::MAX_WEATHER> weather;
    DiffVariantGrid<ObjectRef> environment_6People;
    DiffVariantGrid<engine::Ref<Environment>> environment_6PeopleData;
    // Fog colour per weather - 1; set in the scene. A weather past its end keeps the fog colour.
    std::vector<engine::Color> fogColors;
    // Fog density per weather - 1 (exponential squared, per world unit); set in the scene. A
    // weather past its end, or none, takes the one density that serves every weather otherwise.
    std::vector<float> fogDensities;

    // Boot step: Init, then confetti, rivals, characters, skies and water, one load at a time.
    engine::Routine Preload();
    // Makes the "InGameProcess" host object under gameParent.
    engine::Routine Init();

    // Hide every character, make character `skin` (1-based) the one that plays (slot 0), then
    // place and show it. A skin out of range or without a loaded character keeps the one that
    // plays. The character object, or null when slot 0 is empty.
    engine::GameObject* SpawnPlayer(int skin, const engine::Transform& trans);
    engine::GameObject* SpawnPlayer(int skin, const engine::Vec3& vec, const engine::Quat& rot);
    void DespawnPlayer();
    void DespawnPlayer(int skin);  // 1-based: hides character `skin`, wherever its slot is
    // Puts character `skin` where the playing one waits (the shop shows its choice on the
    // stage), leaving the camera where it is. Nothing while no character is shown.
    void ShowCharacter(int skin);
    // The duel rival: from a spawn point after hiding every rival, or placed with nothing hidden.
    engine::GameObject* SpawnEnemy(const engine::Transform& trans);
    engine::GameObject* SpawnEnemy(const engine::Vec3& vec, const engine::Quat& rot);
    // Race rival `index` (0 to 4); null for another index or an empty slot.
    engine::GameObject* SpawnEnemy(int index, const engine::Transform& trans);
    engine::GameObject* SpawnEnemy(int index, const engine::Vec3& vec, const engine::Quat& rot);
    // The five race rivals, then the duel rival.
    void DespawnEnemy();

    // Distance of race rival `index` from the player spawn along world forward; 0 off the table.
    static float enemyPos(int index);
    static std::string SBWater(Enums::ZONE z, Enums::DIFFICULTY d);
    static std::string SBSkybox(Enums::WEATHER w);

    // Shows the water of `zone` and of the difficulty of stage slot `index`, alone.
    engine::GameObject* SpawnWater(Enums::ZONE zone, int index);
    void DespawnWater();

    // Sky, fog (switched on, with the weather's colour and density) and the main light of a
    // weather.
    void ChangeWeather(Enums::WEATHER weather);

    void SpawnConfetti(const engine::Vec3& vec);
    // At the finish of an ordinary / a six-swimmer environment.
    void SpawnConfetti(Enums::ZONE z, Enums::DIFFICULTY d, int var);
    void SpawnConfetti(Enums::DIFFICULTY d, int var);
    void DespawnConfetti();

    // ---- Environments (environment_layout.cpp) ----

    // Hide the environment on show, draw a variant, load it on first use, show it with the
    // racers of the stage's race format and its night lighting.
    engine::Routine SpawnEnvironment(Enums::ZONE zone, Enums::DIFFICULTY diff);
    engine::Routine SpawnEnvironment6People(Enums::DIFFICULTY diff);
    // Loads the slot if it is empty; shows it when `spawn`.
    engine::Routine _LoadEnvironment(Enums::ZONE zone, Enums::DIFFICULTY diff, int variant,
                                     bool spawn);
    engine::Routine _LoadEnvironment6People(Enums::DIFFICULTY diff, int variant, bool spawn);
    // At most one variant per (zone, difficulty) / per difficulty is hidden per call.
    void _DespawnEnvironment();
    void Despawn6PeopleEnvironment();

    static std::string SBEnvironment(Enums::ZONE zone, Enums::DIFFICULTY diff);
    static std::string SBEnvironment6People(Enums::DIFFICULTY diff);

    // World positions read at the call; (0, 0, 0) or 0 for an environment not loaded.
    engine::Vec3 EnvironmentStartLine(Enums::ZONE z, Enums::DIFFICULTY d, int var) const;
    engine::Vec3 EnvironmentStartLine(Enums::DIFFICULTY d, int var) const;
    engine::Vec3 EnvironmentFinishLine(Enums::ZONE z, Enums::DIFFICULTY d, int var) const;
    engine::Vec3 EnvironmentFinishLine(Enums::DIFFICULTY d, int var) const;
    float EnvironmentRange(Enums::ZONE z, Enums::DIFFICULTY d, int var) const;
    float EnvironmentRange(Enums::DIFFICULTY d, int var) const;

    void Start() override;

    static void Reflect(engine::TypeBuilder<ResourceManager>& t);

private:
    // Slot of character `skin` under the swap of slot 0; -1 out of range.
    int SlotOf(int skin) const;
    // Makes character `skin` slot 0 and readies its controller for a run; false when slot 0
    // stays as it was.
    bool PlayCharacter(int skin);

    enum class RaceFormat { NOBODY, SOLO, DUEL, SIX_SWIMMER };

    // The words of the resource names; another zone or difficulty has none (empty).
    static std::string ZoneWord(Enums::ZONE zone);
    static std::string DifficultyWord(Enums::DIFFICULTY diff);

    // Null for an index outside the grids.
    const Environment* Descriptor(Enums::ZONE z, Enums::DIFFICULTY d, int var) const;
    const Environment* Descriptor(Enums::DIFFICULTY d, int var) const;
    engine::Routine LoadInto(std::string path, ObjectRef& slot);
    // Activate at the origin with the stage board, place the racers, switch the lighting.
    void ShowEnvironment(engine::GameObject& environment, Environment* data, RaceFormat format);
    void PlaceRacers(const Environment& data, RaceFormat format);
    static RaceFormat OrdinaryFormat();
    static RaceFormat SixSwimmerFormat();
};
