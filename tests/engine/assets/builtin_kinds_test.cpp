// Materials, controllers, sprites and clips load by path, and components resolve their paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/builtin_kinds.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/wav_codec.h"
#include "engine/render/material_slot.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

// Writes a small content folder to the temporary directory, points the process-wide asset database
// at it and loads each kind by path, first through the load functions and then through components
// in a World. SetUp builds the folder afresh for each test, and TearDown resets the database
// before deleting the files.
class BuiltinKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("tideline-kinds-" + std::to_string(::getpid()));
        Write("Materials/Red.json", R"({"kind": "material", "color": [1, 0, 0, 1]})");
        Write("UI/Round.json", R"({"kind": "sprite", "shape": "circle"})");
        Write("Animations/Blink.json", R"({"kind": "controller",
            "parameters": [{"name": "Open", "type": "bool"}],
            "states": [{"name": "Idle"}, {"name": "Blink"}], "defaultState": "Idle"})");
        fs::create_directories(dir / "Audio");
        // One channel of 2205 samples at 22050 per second lasts 0.1 s, the length checked after
        // loading.
        engine::WriteWav16(dir / "Audio/Ping.wav", {22050, 1, std::vector<float>(2205, 0.0f)});
        engine::Assets().UseFolders({dir});
    }
    void TearDown() override {
        engine::Assets().ResetFolders();
        fs::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(dir / path) << text;
    }
    fs::path dir;
    engine::World world;
};

TEST_F(BuiltinKindsTest, EachKindLoadsAndOtherKindsCountAsMissing) {
    auto material = engine::LoadMaterialAsset("Materials/Red");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color.g, 0.0f);
    EXPECT_TRUE(engine::LoadSpriteAsset("UI/Round"));
    EXPECT_TRUE(engine::LoadControllerAsset("Animations/Blink"));
    auto clip = engine::Assets().Load<engine::SoundClip>("Audio/Ping");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.1, 1e-6);
    EXPECT_FALSE(engine::LoadMaterialAsset("UI/Round"));
    EXPECT_FALSE(engine::LoadControllerAsset("Materials/Red"));
    EXPECT_FALSE(engine::Assets().Load<engine::SoundClip>("Materials/Red"));
}

TEST_F(BuiltinKindsTest, ComponentsResolveTheirAssetPaths) {
    auto* object = world.scene.CreateObject("Face");
    // The object stays inactive until both paths are set, so its components become active with
    // their paths already in place.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    image->spritePath = "UI/Round";
    auto* animator = object->AddComponent<engine::Animator>();
    animator->controllerPath = "Animations/Blink";
    object->SetActive(true);
    EXPECT_TRUE(image->sprite);
    EXPECT_TRUE(animator->Controller());
    // No frame has run yet: activation alone loads the controller and enters its default state.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

}  // namespace
