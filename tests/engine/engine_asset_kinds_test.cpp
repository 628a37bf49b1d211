// The engine's asset kinds come from their own folders: a World installs them in the process
// database, a bare database knows only templates, and components resolve their paths.
#include "engine/engine_asset_kinds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/controller_asset.h"
#include "engine/assets/asset_database.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/wav_codec.h"
#include "engine/platform/log.h"
#include "engine/render/material_asset.h"
#include "engine/render/material_slot.h"
#include "engine/ui/image.h"
#include "engine/sprite/sprite_asset.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a small folder with one asset of each engine kind and points the process
// database at it. The world member is built before SetUp runs, so the kinds are installed by the
// time a test loads anything. The database and the material loader outlive the fixture, so
// TearDown has to put both back.
class EngineAssetKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries running at the same time out of each other's files.
        // Tests within one process share the name, which is why TearDown removes the folder.
        dir = fs::temp_directory_path() / ("tideline-kinds-" + std::to_string(::getpid()));
        Write("Materials/Red.json", R"({"kind": "material", "color": [1, 0, 0, 1]})");
        Write("UI/Round.json", R"({"kind": "sprite", "shape": "circle"})");
        Write("Animations/Blink.json", R"({"kind": "controller",
            "parameters": [{"name": "Open", "type": "bool"}],
            "states": [{"name": "Idle"}, {"name": "Blink"}], "defaultState": "Idle"})");
        fs::create_directories(dir / "Audio");
        // One channel of 2205 silent samples at 22050 per second makes a clip of 0.1 s, the length
        // checked later.
        engine::WriteWav16(dir / "Audio/Ping.wav", {22050, 1, std::vector<float>(2205, 0.0f)});
        engine::Assets().UseFolders({dir});
    }
    void TearDown() override {
        // The loader belongs to the process, not to this fixture; one left set would decide what
        // material slots resolve to in later tests.
        engine::SetMaterialLoader(nullptr);
        engine::Assets().ResetFolders();
        fs::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, so the parent has to exist before the file
        // is opened.
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    fs::path dir;
    engine::World world;
};

struct KindCase {
    const char* path;
    const char* extension;
    const char* kind;
};
// Paths carry no extension, as in components and templates; LoadAny gets it as a separate
// argument. These entries must match the files SetUp writes, in path and in kind.
constexpr KindCase ENGINE_KINDS[] = {
    {"Materials/Red", ".json", "material"},
    {"UI/Round", ".json", "sprite"},
    {"Animations/Blink", ".json", "controller"},
    {"Audio/Ping", ".wav", "clip"},
};

TEST_F(EngineAssetKindsTest, EachKindLoadsAndOtherKindsCountAsMissing) {
    auto material = engine::LoadMaterialAsset("Materials/Red");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color.g, 0.0f);
    EXPECT_TRUE(engine::LoadSpriteAsset("UI/Round"));
    EXPECT_TRUE(engine::LoadControllerAsset("Animations/Blink"));
    auto clip = engine::Assets().Load<engine::SoundClip>("Audio/Ping");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.1, 1e-6);
    // These files exist and parse, but hold another kind than the one asked for. A typed load
    // answers with null, just as for a file that is not there, so callers have one case to handle.
    EXPECT_FALSE(engine::LoadMaterialAsset("UI/Round"));
    EXPECT_FALSE(engine::LoadControllerAsset("Materials/Red"));
    EXPECT_FALSE(engine::Assets().Load<engine::SoundClip>("Materials/Red"));
    for (const KindCase& c : ENGINE_KINDS) {
        // No type is asked for here: the kind comes from the file itself, and the asset reports it
        // back.
        const auto asset = engine::Assets().LoadAny(c.path, c.extension);
        ASSERT_TRUE(asset) << c.path;
        EXPECT_EQ(asset->Kind(), c.kind) << c.path;
    }
}

// The asset folder itself names no other folder's kind: a database made by hand is taught them.
TEST_F(EngineAssetKindsTest, BareDatabaseKnowsTemplatesOnlyUntilTaught) {
    engine::AssetDatabase bare;
    bare.UseFolders({dir});
    {
        // Collects the log while the untaught database fails, so the message can be counted. One
        // material file was asked for, hence exactly one complaint about that kind. The block ends
        // the capture before the second database is used.
        engine::log::Capture capture;
        for (const KindCase& c : ENGINE_KINDS)
            EXPECT_FALSE(bare.LoadAny(c.path, c.extension)) << c.path;
        EXPECT_EQ(capture.Count("unknown asset kind \"material\""), 1);
    }
    engine::AssetDatabase taught;
    taught.UseFolders({dir});
    engine::RegisterEngineAssetKinds(taught);
    for (const KindCase& c : ENGINE_KINDS) {
        const auto asset = taught.LoadAny(c.path, c.extension);
        ASSERT_TRUE(asset) << c.path;
        EXPECT_EQ(asset->Kind(), c.kind) << c.path;
    }
}

// A test that swaps a kind in the process database leaves it to the next World to restore.
TEST_F(EngineAssetKindsTest, NewWorldPutsTheEngineKindsBack) {
    // An asset that is not a material. The swapped loader succeeds and returns one, yet the typed
    // load still gives null because the type does not match.
    struct Stand : engine::Asset {};
    engine::Assets().RegisterJsonKind(
        "material",
        [](const engine::Json&, std::string&) { return std::make_shared<const Stand>(); });
    EXPECT_FALSE(engine::LoadMaterialAsset("Materials/Red"));
    // Without this the next load could be answered from what was cached under the swapped kind,
    // and would say nothing about which loader is registered.
    engine::Assets().ClearCache();
    engine::World next;
    EXPECT_TRUE(engine::LoadMaterialAsset("Materials/Red"));
}

TEST_F(EngineAssetKindsTest, ComponentsResolveTheirAssetPaths) {
    auto* object = world.scene.CreateObject("Face");
    // The object is inactive while its components are added and their paths filled in. Activating
    // it afterwards lets both resolve with their paths already set, and the checks expect the
    // results at once, with no frame run.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    image->spritePath = "UI/Round";
    auto* animator = object->AddComponent<engine::Animator>();
    animator->controllerPath = "Animations/Blink";
    object->SetActive(true);
    EXPECT_TRUE(image->sprite);
    EXPECT_TRUE(animator->Controller());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // Material slots read the process database unless a loader is set; clearing it goes back.
    engine::SetMaterialLoader([](const std::string&) { return engine::DefaultMaterial(); });
    // Comparing addresses shows that the slot returned the loader's own material and not an equal
    // copy; this relies on DefaultMaterial giving the same object on each call.
    EXPECT_EQ(&engine::MaterialSlot("Materials/Red").Resolve(), engine::DefaultMaterial().get());
    engine::SetMaterialLoader(nullptr);
    // A new slot is made for this check, so nothing resolved through the loader carries over. The
    // red of 1 comes from Materials/Red.json.
    EXPECT_EQ(engine::MaterialSlot("Materials/Red").Resolve().color.r, 1.0f);
}

}  // namespace
