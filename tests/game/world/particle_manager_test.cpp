// Effects requested the way gameplay requests them (from a component's Update), spawned by the
// manager's queue on later frames and destroyed after their lifetime, against the shipped
// effects and a few fixtures.
#include "game/world/particle_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"
#include "frame_caller.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

using FxCaller = game::testing::FrameCaller;

// The game time of each physics step, as the engine reports it inside the step.
class FxStepProbe : public engine::Component {
    TL_COMPONENT(FxStepProbe)
public:
    std::vector<double> stepTimes;
    void FixedUpdate() override { stepTimes.push_back(engine::GameTime().time); }
};

struct Cleanup {
    ~Cleanup() {
        ResetSingletonsForTests();
        engine::Assets().ResetFolders();
    }
};

class ParticleManagerTest : public ::testing::Test {
protected:
    ParticleManagerTest() {
        // The shipped effects, with the fixtures searched first.
        engine::Assets().ResetFolders();
        std::vector<std::filesystem::path> folders = engine::Assets().Folder().Folders();
        folders.insert(folders.begin(), std::filesystem::path(TIDELINE_TEST_DATA_DIR) /
                                            "game/world/fixtures/content");
        engine::Assets().UseFolders(folders);
    }

    // A caller updated after the manager (the usual case: managers come first in the scene).
    FxCaller* MakeCaller() { return world.scene.CreateObject("Caller")->AddComponent<FxCaller>(); }

    // Steps until every name has appeared (or `frames` pass); the frame each first appeared in.
    std::map<std::string, uint64_t> FramesOfFirstSight(const std::vector<std::string>& names,
                                                       int frames = 10) {
        std::map<std::string, uint64_t> seen;
        for (int i = 0; i < frames && seen.size() < names.size(); ++i) {
            world.Step();
            for (const std::string& name : names)
                if (!seen.contains(name) && world.scene.Find(name))
                    seen[name] = world.time.frameCount;
        }
        return seen;
    }

    // The world's parent of effects, as the game scene has it, away from the origin so a
    // world position is seen to survive the parenting.
    GameObject* MakeEffectsParent() {
        GameObject* effects = world.scene.CreateObject("Effects");
        effects->transform.SetPosition(Vec3(10, 0, 0));
        world.scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>()->particleParent =
            effects;
        return effects;
    }

    Cleanup cleanup;
    engine::World world;
    ParticleManager* manager = ParticleManager::Instance();
    GameObject* effects = MakeEffectsParent();
};

TEST_F(ParticleManagerTest, RequestsOfOneFrameSpawnOnePerFrameInCallOrder) {
    struct Case {
        const char* name;
        bool callerUpdatesFirst;
        uint64_t firstDelay;  // frames from the request to the first spawn
    } cases[] = {
        {"caller updated after the manager", false, 1},
        // The manager's Update still runs in the request's frame and takes the first one then.
        {"caller updated before the manager", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSingletonsForTests();
        engine::World local;
        FxCaller* caller = nullptr;
        if (c.callerUpdatesFirst)
            caller = local.scene.CreateObject("Caller")->AddComponent<FxCaller>();
        ParticleManager* fx = ParticleManager::Instance();
        if (!caller) caller = local.scene.CreateObject("Caller")->AddComponent<FxCaller>();
        local.Step();  // both started

        uint64_t requestFrame = 0;
        caller->once = [&] {
            requestFrame = local.time.frameCount;
            fx->InstantiateVfx("Hit", Vec3(0, -1, 0), 1.0f);
            fx->InstantiateVfx("Water_Splash", Vec3(-2, -1, 0), 1.0f);
            fx->InstantiateVfx("Gem_particle", Vec3(-4, 0, 0), 0.75f);
        };
        std::map<std::string, uint64_t> seen;
        for (int i = 0; i < 6; ++i) {
            local.Step();
            for (const char* name : {"Hit", "Water_Splash", "Gem_particle"})
                if (!seen.contains(name) && local.scene.Find(name))
                    seen[name] = local.time.frameCount;
        }
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen["Hit"], requestFrame + c.firstDelay);
        EXPECT_EQ(seen["Water_Splash"], requestFrame + c.firstDelay + 1);
        EXPECT_EQ(seen["Gem_particle"], requestFrame + c.firstDelay + 2);
        EXPECT_TRUE(fx->effectQueue.empty());
    }
}

// The lifetime counts from the physics step after the effect appears, so an effect requested
// in Update lives its full lifetime plus the part of a frame until that step.
TEST_F(ParticleManagerTest, AnEffectLivesItsLifetimeAfterThePhysicsStepThatFollowsIt) {
    FxCaller* caller = MakeCaller();
    auto* probe = world.scene.CreateObject("Probe")->AddComponent<FxStepProbe>();
    world.Steps(2);
    caller->once = [&] { manager->InstantiateVfx("Water_Splash", Vec3(0, -1, 0), 0.75f); };

    engine::Ref<GameObject> effect;
    for (int i = 0; i < 5 && !effect; ++i) {
        world.Step();
        effect = world.scene.Find("Water_Splash");
    }
    ASSERT_TRUE(effect);
    const size_t firstStepAfter = probe->stepTimes.size();
    world.Step();
    ASSERT_GT(probe->stepTimes.size(), firstStepAfter);
    const double due = probe->stepTimes[firstStepAfter] + 0.75;
    int frames = 0;
    while (effect && frames++ < 60) {
        EXPECT_LT(world.time.time + engine::Time::EPSILON, due)
            << "still there at t = " << world.time.time;
        world.Step();
    }
    EXPECT_FALSE(effect);
    EXPECT_GE(world.time.time + engine::Time::EPSILON, due)
        << "gone early, at t = " << world.time.time;
}

TEST_F(ParticleManagerTest, WithoutThe3DFlagPositionFormsDropZAndTheParentFormKeepsItsPlacement) {
    GameObject* parent = world.scene.CreateObject("Parent");
    parent->transform.SetPosition(Vec3(4, 5, 6));
    const Quat turn = engine::EulerToQuat(Vec3(0, -90, 0));
    const Quat identity(1, 0, 0, 0);
    const Quat authored = engine::EulerToQuat(Vec3(0, 90, 0));  // the fixture's own turn
    struct Case {
        const char* name;
        bool enable3D;
        std::function<void(ParticleManager&)> request;
        Vec3 position;
        Quat rotation;  // world; the position forms replace the template's with their own
        GameObject* parent;  // a bare position goes under the world's parent of effects
    } cases[] = {
        {"at a position, 3D", true,
         [](ParticleManager& m) { m.InstantiateVfx("Offset", Vec3(1, 2, 3), 1.0f); }, Vec3(1, 2, 3),
         identity, effects},
        {"at a position, flat", false,
         [](ParticleManager& m) { m.InstantiateVfx("Offset", Vec3(1, 2, 3), 1.0f); }, Vec3(1, 2, 0),
         identity, effects},
        {"at a position and rotation under a parent, flat", false,
         [&](ParticleManager& m) { m.InstantiateVfx("Offset", Vec3(1, 2, 3), turn, parent, 1.0f); },
         Vec3(1, 2, 0), turn, parent},
        {"under a parent, flat: the template's own placement", false,
         [&](ParticleManager& m) { m.InstantiateVfx("Offset", parent, 1.0f); }, Vec3(4, 6, 8),
         authored, parent},
    };
    FxCaller* caller = MakeCaller();
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->enable3DParticle = c.enable3D;
        caller->once = [&] { c.request(*manager); };
        world.Steps(2);
        GameObject* made = world.scene.Find("Offset");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->transform.Parent(), &c.parent->transform);
        const Vec3 at = made->transform.Position();
        EXPECT_NEAR(at.x, c.position.x, 1e-4f);
        EXPECT_NEAR(at.y, c.position.y, 1e-4f);
        EXPECT_NEAR(at.z, c.position.z, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(made->transform.Rotation(), c.rotation)), 1.0f, 1e-4f);
        world.scene.Destroy(made);
        world.Step();
    }
}

// The position forms spawn with no rotation, so the shipped effects must aim from below their
// root: a splash at the water has to rise, not spray across the lanes.
TEST_F(ParticleManagerTest, ShippedEffectsRequestedAtAPositionRiseFromIt) {
    FxCaller* caller = MakeCaller();
    world.Step();
    const Vec3 at(0, -1, 0);
    for (const char* name :
         {"Water_Splash", "Start_water", "Start_waterz", "Gem_particle", "Hit"}) {
        SCOPED_TRACE(name);
        caller->once = [&] { manager->InstantiateVfx(name, at, 1.0f); };
        world.Steps(2);
        engine::Ref<GameObject> effect = world.scene.Find(name);
        ASSERT_TRUE(effect);
        world.Steps(5);
        Vec3 mean(0.0f);
        int count = 0;
        for (auto* system : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
            const engine::Mat4 toWorld = system->SimulationToWorld();
            for (const engine::Particle& p : system->Particles())
                mean += Vec3(toWorld * engine::Vec4(p.position, 1.0f)), ++count;
        }
        ASSERT_GT(count, 0);
        mean = mean / static_cast<float>(count) - at;
        EXPECT_GT(mean.y, 0.1f) << "mean offset " << mean.x << " " << mean.y << " " << mean.z;
        EXPECT_LT(std::abs(mean.z), 0.2f)
            << "mean offset " << mean.x << " " << mean.y << " " << mean.z;
        world.scene.Destroy(effect.Get());
        world.Step();
    }
}

// A stroke's spray frames the swimmer instead of covering its face: over the whole flight of
// the shipped splash, no drop grows as wide as three quarters of a shipped swimmer's head.
TEST_F(ParticleManagerTest, TheStrokeSplashStaysSmallerThanTheHead) {
    engine::Assets().ResetFolders();  // the shipped swimmer, not the fixtures' stand-in
    const auto character = engine::Assets().Load<engine::Template>("Prefabs/Character/Character1");
    ASSERT_TRUE(character);
    GameObject* swimmer = engine::Instantiate(world.scene, *character);
    const engine::Transform* head = swimmer->transform.Find("Body/Head");
    ASSERT_NE(head, nullptr);
    const auto* headMesh = head->Owner().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(headMesh, nullptr);
    const float headWidth = 2.0f * headMesh->WorldBounds().extents.x;
    ASSERT_GT(headWidth, 0.1f);

    FxCaller* caller = MakeCaller();
    world.Step();
    caller->once = [&] { manager->InstantiateVfx("Water_Splash", Vec3(0, -1, 0), 1.0f); };
    world.Steps(2);
    engine::Ref<GameObject> splash = world.scene.Find("Water_Splash");
    ASSERT_TRUE(splash);
    float widest = 0.0f;
    for (int frame = 0; frame < 30 && splash; ++frame) {
        for (auto* system : splash->GetComponentsInChildren<engine::ParticleSystem>())
            for (const engine::Particle& p : system->Particles()) widest = std::max(widest, p.size);
        world.Step();
    }
    EXPECT_GT(widest, 0.2f * headWidth) << "a splash too small to read";
    EXPECT_LT(widest, 0.75f * headWidth) << "head " << headWidth;
}

TEST_F(ParticleManagerTest, RequestsThatFindNothingToSpawnLetTheQueueGoOn) {
    FxCaller* caller = MakeCaller();
    world.Step();
    {
        engine::log::Capture capture;
        caller->once = [&] {
            manager->InstantiateVfx("No_Such_Effect", Vec3(0, 0, 0), 1.0f);
            manager->InstantiateVfx("Hit", Vec3(0, 0, 0), 1.0f);
        };
        const uint64_t before = world.time.frameCount;
        const size_t objects = world.scene.ObjectCount();
        world.Step();  // the request frame
        world.Step();  // the missing one's turn
        EXPECT_EQ(world.scene.ObjectCount(), objects) << "nothing made for the missing effect";
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: This Path: Particles/No_Such_Effect may not be "
                                "found, therefore return null"),
                  1);
        const auto seen = FramesOfFirstSight({"Hit"});
        ASSERT_TRUE(seen.contains("Hit"));
        EXPECT_EQ(seen.at("Hit"), before + 3);
    }
    {
        // A parent gone before its effect's turn gets no effect, not one at the scene root.
        GameObject* doomed = world.scene.CreateObject("Doomed");
        caller->once = [&] {
            manager->InstantiateVfx("Offset", doomed, 1.0f);
            manager->InstantiateVfx("Offset", Vec3(0, 0, 0), Quat(1, 0, 0, 0), doomed, 1.0f);
            manager->InstantiateVfx("Water_Splash", Vec3(0, 0, 0), 1.0f);
            world.scene.Destroy(doomed);
        };
        const auto seen = FramesOfFirstSight({"Offset", "Water_Splash"}, 6);
        EXPECT_FALSE(seen.contains("Offset"));
        EXPECT_TRUE(seen.contains("Water_Splash"));
    }
}

TEST_F(ParticleManagerTest, NamesItsObjectAtStartAndComesWithTheSceneTemplate) {
    EXPECT_EQ(manager->gameObject->Name(), "(SINGLETON) ParticleManager");
    world.Step();
    EXPECT_EQ(manager->gameObject->Name(), "ParticleManager");

    // The game scene names both managers and sets what its author chooses.
    ResetSingletonsForTests();
    engine::World local;
    const auto scene = engine::Assets().Load<engine::Template>("Scenes/Managers");
    ASSERT_TRUE(scene);
    GameObject* root = engine::Instantiate(*scene);
    ASSERT_NE(root, nullptr);
    ParticleManager* placed = ParticleManager::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject->transform.Parent(), &root->transform);
    EXPECT_FALSE(placed->enable3DParticle);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance()->gameObject->Name(), "AudioManager");
}

}  // namespace
