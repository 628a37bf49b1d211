// A booted game whose world resources loaded the shipped characters: the playing swimmer is
// slot 0, placed at the start of a lane as a stage places it, and taps are made through the
// automation driver at chosen indicator heights.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../game_test_env.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_dump.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/automation/automation_driver.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/random_source.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/player/camera_look_at.h"
#include "game/player/move_tap.h"
#include "game/player/target.h"
#include "game/world/resource_manager.h"

namespace swimtest {

// The screens in front of the shipped content (characters, controllers, sprites).
inline std::vector<std::filesystem::path> Folders() {
    std::vector<std::filesystem::path> folders = testenv::GameTestEnv::ShippedFolders();
    folders.insert(folders.begin(), testenv::ScreenFixtures());
    return folders;
}

// Where a pointer tap lands when the test does not care: the lower half of the screen.
inline const engine::Vec2 TAP_POINT{0.5f, 0.4f};

class SwimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player: no first-run hint unless a test asks for it.
        engine::Prefs().SetInt("FirstTutorial", 1);
        game = testenv::BuildGame(world);
        // The game scene's camera, where the scene puts it, with its follow script and speed
        // lines; the characters the boot loads take it from the world resources.
        camera = game.camera;
        cameraObject = camera->gameObject;
        cameraObject->transform.SetPosition({2.65f, 1.57f, 1.0f});
        cameraObject->transform.SetEulerAngles({31.215f, -108.68f, 0.0f});
        follow = cameraObject->AddComponent<CameraLookAt>();
        speedLines = world.scene.CreateObject("SpeedLines", &cameraObject->transform);
        speedLines->SetActive(false);
        follow->speedVFX = speedLines;
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return game.AtMenu(); }, 600));

        swimmer = game.resources->player[0].Get();
        ASSERT_NE(swimmer, nullptr);
        move = game.resources->playerMove[0].Get();
        ASSERT_NE(move, nullptr);
        PrepareStage(1);
    }

    // The session's reset before a stage, then the swimmer placed at the start of its lane
    // facing -x, as showing the stage places it.
    void PrepareStage(int stage) {
        game.stages->CurrentStage(stage);
        game.session->ResetGame();
        // The swim tests measure strokes on an empty lane: the shipped stage's gems and traps
        // would be taken or set off along the way, and its course's finish would stop a long
        // swim at the pool wall. Course tests bring their own stages.
        if (!keepStages) {
            for (const engine::Ref<engine::GameObject>& copy : game.stages->_stage)
                if (copy) copy->SetActive(false);
            game.resources->_DespawnEnvironment();
            game.resources->Despawn6PeopleEnvironment();
        }
        target = swimmer->GetComponentInChildren<Target>(true);
        ASSERT_NE(target, nullptr);
        game.resources->SpawnPlayer(1, engine::Vec3(0.0f, -1.0f, 0.0f),
                                    engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    }

    // What the start of a run leaves once the swimmer is in the water: the run flags up, the
    // combo at 0, the reset pose left, the right arm first, the camera following and the
    // indicator running from the bottom.
    void StartRun() {
        game.session->isGameStarted = true;
        Set("isGameStarted", true);
        Set("combo", 0);
        Set("init", false);
        Set("isRight", true);
        if (move->camScript) move->camScript->isEnabled = true;
        target->Enable();
    }

    // A field of the swimmer's controller as the scene dump writes it.
    nlohmann::json Field(const std::string& name) const {
        std::string path = swimmer->Name();
        for (const engine::Transform* t = swimmer->transform.Parent(); t; t = t->Parent())
            path = t->Owner().Name() + "/" + path;
        const auto value = engine::ReadField(world.scene, path, "MoveTap", name);
        EXPECT_TRUE(value) << name;
        return value.value_or(nlohmann::json());
    }
    int Combo() const { return move->combo(); }
    bool Flag(const char* name) const { return Field(name).get<bool>(); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
        return testenv::StepUntil(world, done, maxFrames);
    }
    void Set(const std::string& name, const nlohmann::json& value) {
        const engine::FieldInfo* field = MoveTap::StaticType().FindField(name);
        ASSERT_NE(field, nullptr) << name;
        engine::CollectingLoadContext context;
        ASSERT_TRUE(field->load(*move, value, context)) << name;
    }

    // Runs frames until the indicator, rising, reads at least `grade`; the tap made next reads
    // exactly that (the mask moves only after the per-frame step). False when it never does.
    bool RiseTo(float grade, int maxFrames = 120) {
        float last = target->LocalPosInPercent();
        for (int i = 0; i < maxFrames; ++i) {
            world.Step();
            const float now = target->LocalPosInPercent();
            if (now >= grade && now > last) return true;
            last = now;
        }
        return false;
    }
    // Puts the mask at `grade` for the next frame's tap (the mask's tween moves it only after
    // the per-frame step has read it): exactly where a mask height gives it, as for the grade
    // boundaries, else within a float's rounding.
    void HoldAt(float grade) {
        float y = Target::MASK_BOTTOM + grade * (Target::MASK_TOP - Target::MASK_BOTTOM);
        target->masking->transform.SetLocalPosition({0.0f, y, 0.0f});
        for (int i = 0; i < 8 && target->LocalPosInPercent() != grade; ++i) {
            y = std::nextafter(y, target->LocalPosInPercent() < grade ? 1.0f : -4.0f);
            target->masking->transform.SetLocalPosition({0.0f, y, 0.0f});
        }
        ASSERT_NEAR(target->LocalPosInPercent(), grade, 1e-6f);
    }
    // A pointer tap read in the next frame.
    void Tap(engine::Vec2 at = TAP_POINT) { driver.Tap(at); }
    void TapAt(float grade) {
        HoldAt(grade);
        Tap();
    }
    // `count` good taps, each when the indicator rises to the top.
    void GoodTaps(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(RiseTo(0.9f));
            Tap();
        }
    }
    // Seeds the game's random source so that the jump draw of the next tap arms the jump
    // `offset` (1 to 3) combos after the one it reaches. Call it just before that tap: stroke
    // sounds draw their pitch from the same source.
    void SeedJumpDraw(int offset) {
        for (uint64_t seed = 0;; ++seed)
            if (engine::Random(seed).Range(1, 4) == offset) {
                engine::Platform().random.Seed(seed);
                return;
            }
    }
    // A run at combo 5, diving, with the jump drawn `offset` combos on.
    void ReachDive(int offset) {
        StartRun();
        GoodTaps(4);
        SeedJumpDraw(offset);
        GoodTaps(1);
        ASSERT_EQ(Combo(), 5);
        ASSERT_TRUE(Flag("dive"));
        ASSERT_EQ(Field("readyJump"), 5 + offset);
    }
    // Lets a stroke started by the last tap run to its end (1 s and a frame).
    void FinishStroke() { world.Steps(31); }

    engine::Vec3 Where() const { return swimmer->transform.Position(); }

    // What the sound players played, oldest first, as clip names (with the pitch of each).
    engine::NullAudioBackend& Sound() { return *world.audio.BackendAs<engine::NullAudioBackend>(); }
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& play : Sound().Plays()) names.push_back(play.clip);
        return names;
    }

    testenv::GameTestEnv env{Folders()};
    bool keepStages = false;  // leave the stage shown at boot in the lane
    engine::World world;
    engine::AutomationDriver driver{world};
    testenv::GameScene game;
    engine::GameObject* swimmer = nullptr;
    MoveTap* move = nullptr;
    Target* target = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraLookAt* follow = nullptr;
    engine::GameObject* speedLines = nullptr;
};

}  // namespace swimtest
