// The world resources through the boot and a game: what the preload loads and where it puts
// it, spawning and hiding racers, water and confetti, the weather's sky, fog and light, and the
// shipped scene's settings.
#include "game/world/resource_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/assets/asset_database.h"
#include "engine/platform/log.h"
#include "engine/render/light.h"
#include "engine/render/material_asset.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/player/move_tap.h"

namespace {

using Enums::DIFFICULTY;
using Enums::WEATHER;
using Enums::ZONE;

engine::Quat Euler(float x, float y, float z) { return engine::EulerToQuat({x, y, z}); }

// Same orientation (q and -q are one rotation).
bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, b) < 1e-4f; }

TEST(WorldNamesTest, LaneTableAndResourceNames) {
    struct Lane {
        int index;
        float distance;
    } lanes[] = {{-1, 0.0f}, {0, -0.7f}, {1, 0.0f}, {2, 0.7f}, {3, 3.6f}, {4, 4.3f}, {5, 0.0f}};
    for (const Lane& l : lanes)
        EXPECT_FLOAT_EQ(ResourceManager::enemyPos(l.index), l.distance) << l.index;

    struct Name {
        std::string got;
        std::string expected;
    } names[] = {
        {ResourceManager::SBWater(ZONE::RIVER, DIFFICULTY::HARD), "Hard"},
        {ResourceManager::SBWater(ZONE::POOL, static_cast<DIFFICULTY>(3)), "Pool"},
        {ResourceManager::SBWater(ZONE::OCEAN, DIFFICULTY::NORMAL), "OceanNormal"},
        {ResourceManager::SBSkybox(WEATHER::NONE), "SkyBox"},
        {ResourceManager::SBSkybox(WEATHER::FOG), "SkyBoxFog"},
        {ResourceManager::SBSkybox(static_cast<WEATHER>(6)), "SkyBox"},
        // The environments do carry the river's word.
        {ResourceManager::SBEnvironment(ZONE::RIVER, DIFFICULTY::EASY), "EnvironmentRiverEasy"},
        {ResourceManager::SBEnvironment6People(DIFFICULTY::HARD), "EnvironmentOceanHard6People"},
        {ResourceManager::SBEnvironment(static_cast<ZONE>(0), DIFFICULTY::HARD), "EnvironmentHard"},
    };
    for (const Name& n : names) EXPECT_EQ(n.got, n.expected);
}

class WorldTest : public ::testing::Test {
protected:
    void Boot() {
        ASSERT_TRUE(testenv::BootGame(world, game));
        rm = game.resources;
    }
    std::vector<std::string> ActiveWaters() const {
        std::vector<std::string> names;
        for (const auto& row : rm->water)
            for (const auto& surface : row)
                if (surface && surface->ActiveSelf()) names.push_back(surface->Name());
        return names;
    }

    testenv::GameTestEnv env{
        {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
    ResourceManager* rm = nullptr;
};

// The slots in the order the preload fills them (character 3 is missing from the fixtures).
std::vector<const engine::Ref<engine::GameObject>*> LoadOrder(const ResourceManager& rm) {
    std::vector<const engine::Ref<engine::GameObject>*> order = {&rm.confetti};
    for (const auto& rival : rm.enemy) order.push_back(&rival);
    order.push_back(&rm._enemy);
    for (size_t i = 0; i < rm.player.size(); ++i)
        if (i != 2) order.push_back(&rm.player[i]);
    for (const auto& row : rm.water)
        for (const auto& surface : row) order.push_back(&surface);
    return order;
}

// How many slots of the load order are filled, seen at every physics step before that step's
// routines resume; -1 when the filled ones are not a prefix of the order.
struct SlotCounter : engine::Component {
    TL_COMPONENT(SlotCounter)
public:
    ResourceManager* watched = nullptr;
    std::vector<int> counts;
    void FixedUpdate() override {
        int filled = 0;
        bool gap = false;
        for (const auto* slot : LoadOrder(*watched)) {
            if (*slot && gap) {
                counts.push_back(-1);
                return;
            }
            if (*slot)
                ++filled;
            else
                gap = true;
        }
        counts.push_back(filled);
    }
};

TEST_F(WorldTest, PreloadLoadsOneWorldObjectPerPhysicsStepInOrder) {
    engine::log::Capture capture;
    game = testenv::BuildGame(world);
    rm = game.resources;
    auto* counter = world.scene.CreateObject("Counter")->AddComponent<SlotCounter>();
    counter->watched = rm;
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game.AtMenu(); }, 600));

    ASSERT_FALSE(counter->counts.empty());
    for (size_t i = 1; i < counter->counts.size(); ++i) {
        ASSERT_GE(counter->counts[i], 0) << "out of order at step " << i;
        EXPECT_LE(counter->counts[i] - counter->counts[i - 1], 1) << "step " << i;
    }
    EXPECT_EQ(counter->counts.back(), static_cast<int>(LoadOrder(*rm).size()));
    // The world's first load comes after the stage manager's last.
    int lastStage = -1, firstWorld = -1;
    for (int i = 0; i < static_cast<int>(capture.Lines().size()); ++i) {
        const std::string& text = capture.Lines()[i].text;
        if (text.find("Load Raw Stage...90") != std::string::npos) lastStage = i;
        if (firstWorld < 0 && text.find("Prefabs/Character/Character3") != std::string::npos)
            firstWorld = i;
    }
    EXPECT_GT(firstWorld, lastStage);

    ASSERT_TRUE(rm->inGameProcess);
    EXPECT_EQ(rm->inGameProcess->Name(), "InGameProcess");
    EXPECT_EQ(rm->inGameProcess->transform.Parent(), &rm->gameParent->transform);
    ASSERT_TRUE(rm->confetti);
    EXPECT_EQ(rm->confetti->transform.Parent(), &rm->environmentParent->transform);
    EXPECT_FALSE(rm->confetti->ActiveSelf());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rm->enemy[i]->Name(), "Enemy" + std::to_string(i + 1));
    // The duel rival is a copy of its own, not the first race rival.
    EXPECT_EQ(rm->_enemy->Name(), "Enemy1");
    EXPECT_NE(rm->_enemy.Get(), rm->enemy[0].Get());
    for (int i = 0; i < 8; ++i) {
        if (i == 2) continue;
        ASSERT_TRUE(rm->player[i]) << i;
        EXPECT_EQ(rm->player[i]->Name(), "Character" + std::to_string(i + 1));
        EXPECT_EQ(rm->player[i]->transform.Parent(), &rm->playerParent->transform) << i;
    }
    for (int z = 1; z <= 3; ++z)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(rm->water[z - 1][d]->Name(),
                      "Water_" + ResourceManager::SBWater(static_cast<ZONE>(z),
                                                          static_cast<DIFFICULTY>(d)));
    for (int w = 1; w <= 5; ++w) {
        const engine::MaterialSlot& sky = rm->weather[w - 1];
        if (w == 4) {
            // What sits at the rain's path is a template, not a material.
            EXPECT_TRUE(sky.Path().empty());
            EXPECT_FALSE(sky.Assigned());
        } else {
            EXPECT_EQ(sky.Path(), "Skybox/" + ResourceManager::SBSkybox(static_cast<WEATHER>(w)));
            ASSERT_TRUE(sky.Assigned()) << w;
            EXPECT_EQ(sky.Assigned()->shader, engine::ShaderKind::SKY);
        }
    }
}

TEST_F(WorldTest, AMissingCharacterLeavesItsSlotEmptyAndEveryOtherStillHides) {
    engine::log::Capture capture;
    Boot();
    EXPECT_FALSE(rm->player[2]);
    EXPECT_EQ(capture.Count("This Path: Prefabs/Character/Character3 may not be found, therefore "
                            "return null"),
              1);
    for (const auto& character : rm->player)
        if (character) character->SetActive(true);
    rm->DespawnPlayer();
    for (int i = 0; i < 8; ++i)
        if (rm->player[i]) {
            EXPECT_FALSE(rm->player[i]->ActiveSelf()) << i;
        }
    // By skin number, 1-based; the empty one and numbers off the table do nothing.
    rm->player[4]->SetActive(true);
    for (int skin : {3, 0, 9, -1}) rm->DespawnPlayer(skin);
    EXPECT_TRUE(rm->player[4]->ActiveSelf());
    rm->DespawnPlayer(5);
    EXPECT_FALSE(rm->player[4]->ActiveSelf());
}

// The chosen character plays from slot 0 with its own controller; the slots keep every
// character once, so a later choice (or a despawn by number) still finds each one.
TEST_F(WorldTest, SpawnPlayerPlaysTheChosenCharacterFromSlotZero) {
    Boot();
    engine::GameObject* point = world.scene.CreateObject("Point");
    point->transform.SetPosition({-4.0f, -1.0f, 0.7f});
    point->transform.SetEulerAngles({0.0f, -70.0f, 0.0f});
    const struct {
        int skin;
        int plays;  // character number in slot 0 afterwards
    } cases[] = {{1, 1}, {4, 4}, {3, 4} /* not loaded */, {8, 8}, {0, 8}, {42, 8}, {5, 5}, {1, 1}};
    for (const auto& c : cases) {
        for (const auto& character : rm->player)
            if (character) character->SetActive(true);
        engine::GameObject* shown =
            c.skin % 2 ? rm->SpawnPlayer(c.skin, point->transform)
                       : rm->SpawnPlayer(c.skin, {1.0f, 2.0f, 3.0f}, Euler(0.0f, -90.0f, 0.0f));
        ASSERT_EQ(shown, rm->player[0].Get()) << c.skin;
        EXPECT_EQ(shown->Name(), "Character" + std::to_string(c.plays)) << c.skin;
        EXPECT_EQ(rm->playerMove[0].Get(), shown->GetComponent<MoveTap>()) << c.skin;
        EXPECT_TRUE(shown->ActiveSelf());
        std::set<std::string> names;
        for (int i = 0; i < 8; ++i) {
            if (!rm->player[i]) continue;
            names.insert(rm->player[i]->Name());
            EXPECT_EQ(rm->playerMove[i].Get(), rm->player[i]->GetComponent<MoveTap>());
            if (i > 0) {
                EXPECT_FALSE(rm->player[i]->ActiveSelf()) << c.skin << " " << i;
            }
        }
        EXPECT_EQ(names.size(), 7u) << c.skin;  // every loaded character, once
        const engine::Vec3 p =
            c.skin % 2 ? engine::Vec3(-4.0f, -1.0f, 0.7f) : engine::Vec3(1, 2, 3);
        EXPECT_TRUE(Near(shown->transform.Position(), p)) << c.skin;
        EXPECT_TRUE(SameRotation(shown->transform.Rotation(),
                                 c.skin % 2 ? Euler(0, -70, 0) : Euler(0, -90, 0)))
            << c.skin;
    }
    // A despawn by number finds the character wherever the swap put it.
    rm->SpawnPlayer(6, point->transform);
    for (int skin : {6, 1}) {
        engine::GameObject* character = nullptr;
        for (const auto& slot : rm->player)
            if (slot && slot->Name() == "Character" + std::to_string(skin)) character = slot.Get();
        ASSERT_NE(character, nullptr);
        character->SetActive(true);
        rm->DespawnPlayer(skin);
        EXPECT_FALSE(character->ActiveSelf()) << skin;
    }
}

TEST_F(WorldTest, SpawningTheDuelRivalHidesTheRaceRivalsOnlyFromASpawnPoint) {
    Boot();
    const auto raceRivalsShown = [&] {
        int shown = 0;
        for (const auto& rival : rm->enemy) shown += rival->ActiveSelf() ? 1 : 0;
        return shown;
    };
    for (const auto& rival : rm->enemy) rival->SetActive(true);

    EXPECT_EQ(rm->SpawnEnemy({1.0f, -1.0f, -0.35f}, Euler(0, -90, 0)), rm->_enemy.Get());
    EXPECT_TRUE(rm->_enemy->ActiveSelf());
    EXPECT_TRUE(Near(rm->_enemy->transform.Position(), {1.0f, -1.0f, -0.35f}));
    EXPECT_EQ(raceRivalsShown(), 5);

    engine::GameObject* point = world.scene.CreateObject("Point");
    point->transform.SetPosition({2.0f, -1.0f, 0.0f});
    EXPECT_EQ(rm->SpawnEnemy(point->transform), rm->_enemy.Get());
    EXPECT_TRUE(rm->_enemy->ActiveSelf());
    EXPECT_TRUE(Near(rm->_enemy->transform.Position(), {2.0f, -1.0f, 0.0f}));
    EXPECT_EQ(raceRivalsShown(), 0);

    EXPECT_EQ(rm->SpawnEnemy(3, {0, -1, 3.6f}, Euler(0, -90, 0)), rm->enemy[3].Get());
    EXPECT_EQ(rm->SpawnEnemy(1, point->transform), rm->enemy[1].Get());
    EXPECT_EQ(raceRivalsShown(), 2);
    // No sixth race rival: nothing is shown, nothing fails.
    EXPECT_EQ(rm->SpawnEnemy(5, point->transform), nullptr);
    EXPECT_EQ(rm->SpawnEnemy(-1, {0, 0, 0}, Euler(0, 0, 0)), nullptr);
    EXPECT_EQ(raceRivalsShown(), 2);

    rm->DespawnEnemy();
    EXPECT_EQ(raceRivalsShown(), 0);
    EXPECT_FALSE(rm->_enemy->ActiveSelf());
}

TEST_F(WorldTest, WaterFollowsTheZoneAndTheStagesOwnDifficultyOneSurfaceAtATime) {
    Boot();
    // Stage 1 (a HARD template) in the pool.
    EXPECT_EQ(ActiveWaters(), std::vector<std::string>{"Water_PoolHard"});
    EXPECT_EQ(rm->SpawnWater(ZONE::OCEAN, 0), rm->water[1][2].Get());
    EXPECT_EQ(ActiveWaters(), std::vector<std::string>{"Water_OceanHard"});
    rm->SpawnWater(ZONE::RIVER, 0);
    EXPECT_EQ(ActiveWaters(), std::vector<std::string>{"Water_Hard"});
    // A slot with no stage copy, or no zone, has no water to show; the old one still goes.
    EXPECT_EQ(rm->SpawnWater(ZONE::POOL, 40), nullptr);
    EXPECT_TRUE(ActiveWaters().empty());
    rm->SpawnWater(ZONE::POOL, 0);
    EXPECT_EQ(rm->SpawnWater(static_cast<ZONE>(0), 0), nullptr);
    EXPECT_TRUE(ActiveWaters().empty());
}

TEST_F(WorldTest, ChangeWeatherSetsSkyFogAndLight) {
    Boot();
    engine::RenderSettings& settings = world.renderSettings;
    // As a scene sets them: each weather its own haze.
    rm->fogDensities = {0.006f, 0.008f, 0.014f, 0.016f, 0.024f};
    struct Case {
        WEATHER weather;
        engine::Color light;
        engine::Vec3 angles;
        float fogDensity;
    } cases[] = {
        {WEATHER::SUNNY,
         engine::Color::FromBytes(255, 244, 214, 255),
         {71.827f, -139.333f, -118.756f},
         0.006f},
        {WEATHER::EVENING,
         engine::Color::FromBytes(254, 180, 123, 255),
         {36.363f, -192.746f, -194.131f},
         0.008f},
        {WEATHER::NIGHT,
         engine::Color::FromBytes(0, 51, 103, 255),
         {68.886f, -224.813f, -207.367f},
         0.014f},
        {WEATHER::RAIN,
         engine::Color::FromBytes(150, 158, 168, 255),
         {45.0f, 180.0f, 0.0f},
         0.016f},
        {WEATHER::FOG,
         engine::Color::FromBytes(214, 216, 210, 255),
         {30.0f, -166.6f, 0.0f},
         0.024f},
    };
    for (const Case& c : cases) {
        const int slot = static_cast<int>(c.weather) - 1;
        settings.fog = false;
        settings.fogDensity = 0.5f;
        rm->ChangeWeather(c.weather);
        EXPECT_EQ(settings.skybox.Path(), rm->weather[slot].Path()) << slot;
        EXPECT_EQ(settings.skybox.Assigned(), rm->weather[slot].Assigned()) << slot;
        EXPECT_TRUE(settings.fog) << slot;
        EXPECT_EQ(settings.fogColor, rm->fogColors[slot]) << slot;
        EXPECT_FLOAT_EQ(settings.fogDensity, c.fogDensity) << slot;
        EXPECT_EQ(game.light->color, c.light) << slot;
        EXPECT_TRUE(
            SameRotation(game.light->transform->LocalRotation(), engine::EulerToQuat(c.angles)))
            << slot;
    }
    // Rain's sky slot is empty: no sky at all, not the last one.
    rm->ChangeWeather(WEATHER::RAIN);
    EXPECT_TRUE(settings.skybox.Path().empty());
    EXPECT_FALSE(settings.skybox.Assigned());

    // No weather: only the density, the one that serves every weather the scene gives none;
    // a weather past the scene's fog colours keeps the colour, past its densities takes that one.
    rm->ChangeWeather(WEATHER::EVENING);
    settings.fogDensity = 0.5f;
    rm->ChangeWeather(WEATHER::NONE);
    EXPECT_EQ(settings.skybox.Path(), "Skybox/SkyBoxEvening");
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.02f);
    EXPECT_EQ(game.light->color, engine::Color::FromBytes(254, 180, 123, 255));
    rm->fogColors.resize(2);
    rm->fogDensities.resize(2);
    rm->ChangeWeather(WEATHER::NIGHT);
    EXPECT_EQ(settings.fogColor, rm->fogColors[1]);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.02f);
    EXPECT_EQ(settings.skybox.Path(), "Skybox/SkyBoxNight");
}

TEST_F(WorldTest, ConfettiGoesToThePointOrTheEnvironmentsFinish) {
    Boot();
    rm->SpawnConfetti({-3.0f, 0.5f, 1.0f});
    EXPECT_TRUE(rm->confetti->ActiveSelf());
    EXPECT_TRUE(Near(rm->confetti->transform.Position(), {-3.0f, 0.5f, 1.0f}));
    rm->DespawnConfetti();
    EXPECT_FALSE(rm->confetti->ActiveSelf());

    // Loaded but not shown: the finish is wherever the environment stands now.
    game.stages->StartRoutine(rm->_LoadEnvironment(ZONE::POOL, DIFFICULTY::EASY, 1, false));
    world.Steps(3);
    ASSERT_TRUE(rm->_environmentData[0][0][1]);
    const engine::Vec3 finish = rm->_environmentData[0][0][1]->finishLine->transform.Position();
    engine::log::Capture capture;
    rm->SpawnConfetti(ZONE::POOL, DIFFICULTY::EASY, 1);
    EXPECT_TRUE(rm->confetti->ActiveSelf());
    EXPECT_TRUE(Near(rm->confetti->transform.Position(), finish));
    EXPECT_TRUE(Near(finish, {5.0f - 58.5f, -1.0f, -3.0f + 0.2f}));
    EXPECT_EQ(capture.Count(fmt::format("({}, {}, {})", finish.x, finish.y, finish.z)), 1);
    // A six-swimmer environment never loaded puts it at the origin.
    rm->SpawnConfetti(DIFFICULTY::HARD, 2);
    EXPECT_TRUE(Near(rm->confetti->transform.Position(), {0, 0, 0}));
}

TEST(WorldInitTest, TheHideFlagsKeepTheHostsOutOfTheListingAndStartNamesTheObject) {
    struct Case {
        bool hideParental;
        bool hideInGameProcess;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        testenv::GameTestEnv env;
        engine::World world;
        auto* rm = world.scene.CreateObject("World")->AddComponent<ResourceManager>();
        rm->gameParent = world.scene.CreateObject("GameParent");
        rm->hideParental = c.hideParental;
        rm->hideInGameProcess = c.hideInGameProcess;
        rm->StartRoutine(rm->Init());
        EXPECT_FALSE(rm->inGameProcess);  // only after a physics step
        world.Steps(2);
        EXPECT_EQ(rm->gameObject->Name(), "ResourceManager");
        ASSERT_TRUE(rm->inGameProcess);
        EXPECT_EQ(rm->inGameProcess->transform.Parent(), &rm->gameParent->transform);
        EXPECT_EQ(rm->inGameProcess->HiddenFromListing(), c.hideInGameProcess);
        EXPECT_EQ(rm->gameParent->HiddenFromListing(), c.hideParental);
    }
}

// The shipped scene names its camera, light and parents, and gives every weather a fog colour:
// the horizon of that weather's sky, so far scenery melts into the sky behind it.
TEST(WorldSceneTest, TheShippedSceneFillsTheWorldResources) {
    std::vector<std::filesystem::path> folders = {testenv::StageFixtures(),
                                                  testenv::ScreenFixtures()};
    for (const auto& shipped : testenv::GameTestEnv::ShippedFolders()) folders.push_back(shipped);
    testenv::GameTestEnv env{folders};
    engine::World world;
    game::Boot(world);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf(); }, 600));
    ResourceManager* rm = ResourceManager::Instance();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->gameObject, world.scene.Find("ResourceManager"));
    ASSERT_TRUE(rm->mainCam);
    EXPECT_EQ(rm->mainCam->gameObject, world.scene.Find("Main Camera"));
    EXPECT_EQ(rm->mainCam->clearMode, engine::Camera::ClearMode::SKYBOX);
    ASSERT_TRUE(rm->mainLight);
    EXPECT_EQ(rm->mainLight->gameObject, world.scene.Find("Directional Light"));
    for (const auto& [parent, name] :
         std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>>{
             {rm->gameParent, "GameParent"},
             {rm->playerParent, "PlayerParent"},
             {rm->stageParent, "StageParent"},
             {rm->particleParent, "ParticleParent"},
             {rm->environmentParent, "EnvironmentParent"}}) {
        ASSERT_TRUE(parent) << name;
        EXPECT_EQ(parent->Name(), name);
    }
    ASSERT_TRUE(rm->inGameProcess);
    EXPECT_TRUE(rm->inGameProcess->HiddenFromListing());
    EXPECT_FALSE(rm->gameParent->HiddenFromListing());

    for (const auto& character : rm->player) EXPECT_TRUE(character);
    for (const auto& rival : rm->enemy) EXPECT_TRUE(rival);
    EXPECT_TRUE(rm->_enemy);
    EXPECT_TRUE(rm->confetti);
    for (const auto& row : rm->water)
        for (const auto& surface : row) EXPECT_TRUE(surface);
    ASSERT_EQ(rm->fogColors.size(), 5u);
    for (int w = 0; w < 5; ++w) {
        ASSERT_TRUE(rm->weather[w].Assigned()) << w;
        EXPECT_EQ(rm->fogColors[w], rm->weather[w].Assigned()->sky.horizonColor) << w;
    }
    // The first game applied the stored weather (a fresh install: sunny).
    EXPECT_EQ(world.renderSettings.skybox.Path(), "Skybox/SkyBoxSunny");
    EXPECT_EQ(world.renderSettings.fogColor, rm->fogColors[0]);
    EXPECT_EQ(rm->mainLight->color, Const::LIGHT_COLOR[0]);
}

}  // namespace

namespace {

// The shipped skies against the weather lights the game sets: each sky's sun or moon sits
// where its light comes from, so highlights and shadows agree with what the sky shows.
TEST(ShippedSkiesTest, EachSkysSunSitsWhereItsWeathersLightComesFrom) {
    engine::Assets().ResetFolders();
    engine::World world;
    auto* rm = world.scene.CreateObject("Resources")->AddComponent<ResourceManager>();
    rm->mainLight = world.scene.CreateObject("Sun")->AddComponent<engine::Light>();
    for (const WEATHER w :
         {WEATHER::SUNNY, WEATHER::EVENING, WEATHER::NIGHT, WEATHER::RAIN, WEATHER::FOG}) {
        SCOPED_TRACE(ResourceManager::SBSkybox(w));
        rm->ChangeWeather(w);
        const auto sky = engine::LoadMaterialAsset(std::string(Const::WEATHER_PATH) +
                                                   ResourceManager::SBSkybox(w));
        ASSERT_TRUE(sky);
        const engine::Vec3 towardsLight = -glm::normalize(rm->mainLight->Direction());
        // Within a degree: a sun's disc is a few degrees across.
        EXPECT_GT(glm::dot(towardsLight, glm::normalize(sky->sky.sunDirection)),
                  std::cos(1.0f * engine::DEG_TO_RAD));
    }
    engine::Assets().ResetFolders();
}

}  // namespace
