// Loading templates, copies and clips by path, one physics step each, null for what is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/audio/wav_codec.h"
#include "engine/platform/log.h"
#include "engine/world.h"
#include "game/core/pre_loader.h"
#include "game/core/qe_log.h"

namespace {

using Quarvel::PreLoader;

// An empty component that gives the loaders' routines something to run on, and a known type for
// the Get case to look for.
struct Host : engine::Component {
    TL_COMPONENT(Host)
};

class PreLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto content =
            std::filesystem::path(TIDELINE_TEST_DATA_DIR) / "game/core/fixtures/content";
        // A clip written fresh, so no binary file lives in the repository.
        engine::SoundData tone{44100, 1, std::vector<float>(441, 0.0f)};
        // Tests run as parallel processes: one folder each.
        clipDir = std::filesystem::temp_directory_path() /
                  ("tideline-preloader-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(clipDir / "Audio");
        // 441 samples at 44100 a second make 0.01 s of silence, the length that the clip case
        // expects back.
        engine::WriteWav16(clipDir / "Audio/beep.wav", tone);
        // Only these two folders are searched, so the cases depend on the fixtures and not on the
        // shipped content. TearDown has to undo this because the folder list outlives the fixture.
        engine::Assets().UseFolders({clipDir, content});
    }
    void TearDown() override {
        engine::Assets().ResetFolders();
        std::filesystem::remove_all(clipDir);
    }
    // Marks the physics step in which a loader's callback ran.
    struct Done {
        engine::World& world;
        // Zero doubles as "not run yet" in StepsUntilDone, so a callback that ran while the count
        // was still 0 would go unnoticed.
        uint64_t step = 0;
        void operator()() { step = world.time.fixedStepCount; }
    };
    // Runs a loader and counts the physics steps from its start to its callback.
    template <class Start>
    int StepsUntilDone(Start start) {
        // The callback writes into this local through a reference, so it must not run after the
        // function has returned.
        Done done{world};
        const uint64_t begin = world.time.fixedStepCount;
        host->StartRoutine(start(done));
        // Stepping stops after the step in which the callback ran, so callers see the scene as it
        // stands at the end of that step. Ten steps is the limit, and -1 then reports a callback
        // that never came.
        for (int i = 0; i < 10 && !done.step; ++i) world.Step();
        return done.step ? static_cast<int>(done.step - begin) : -1;
    }
    std::filesystem::path clipDir;
    engine::World world;
    // Initialised from the world, so it must stay declared after it.
    Host* host = world.scene.CreateObject("Host")->AddComponent<Host>();
};

TEST_F(PreLoaderTest, CopyAtRootKeepsTemplatePlacementAfterOnePhysicsStep) {
    engine::GameObject* got = nullptr;
    const int steps = StepsUntilDone([&](Done& done) {
        return PreLoader::Load("Prefabs/Crate", [&](engine::GameObject* o) { got = o, done(); });
    });
    EXPECT_EQ(steps, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->transform.Parent(), nullptr);
    EXPECT_NEAR(got->transform.Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(got->transform.LocalScale().x, 2.0f, 1e-5f);
}

// The template's own placement is taken as local to the parent: x is 1 under a parent at 10, which
// gives 11 in the world. Had the world placement been kept instead, the local x would be -9.
TEST_F(PreLoaderTest, CopyUnderParentKeepsLocalPlacement) {
    auto* parent = world.scene.CreateObject("Parent");
    parent->transform.SetPosition({10, 0, 0});
    engine::GameObject* got = nullptr;
    StepsUntilDone([&](Done& done) {
        return PreLoader::Load(
            "Prefabs/Crate", [&](engine::GameObject* o) { got = o, done(); }, parent);
    });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->transform.Parent(), &parent->transform);
    EXPECT_NEAR(got->transform.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(got->transform.Position().x, 11.0f, 1e-5f);
}

// The callback receives an active copy and can set it up before it is switched off. The copy is
// already inactive when the step that ran the callback ends. The third argument is the active flag
// here, where the case above passes a parent.
TEST_F(PreLoaderTest, ActiveFalseAppliesAfterTheCallback) {
    bool activeInCallback = false;
    engine::Ref<engine::GameObject> got;
    StepsUntilDone([&](Done& done) {
        return PreLoader::Load(
            "Prefabs/Crate",
            [&](engine::GameObject* o) {
                activeInCallback = o->ActiveSelf();
                got = o;
                done();
            },
            false);
    });
    EXPECT_TRUE(activeInCallback);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ActiveSelf());
}

TEST_F(PreLoaderTest, MissingOrWrongKindGivesNullAndOneWarning) {
    // Covers a path with nothing behind it, a clip asked for as a template and a template asked
    // for as a clip. A wrong kind is reported exactly like a missing path.
    struct Case {
        const char* path;
        bool audio;
    } cases[] = {{"Prefabs/Nothing", false}, {"Audio/beep", false}, {"Prefabs/Crate", true}};
    for (const auto& c : cases) {
        engine::log::Capture capture;
        // Two flags, so that a callback that never ran is not mistaken for one that was handed
        // something other than null.
        bool called = false, wasNull = false;
        const int steps = StepsUntilDone([&](Done& done) {
            if (c.audio)
                return PreLoader::LoadAudio(
                    c.path, [&](auto clip) { called = true, done(), wasNull = !clip; });
            return PreLoader::Load(
                c.path, [&](engine::GameObject* o) { called = true, done(), wasNull = !o; });
        });
        EXPECT_EQ(steps, 1) << c.path;
        EXPECT_TRUE(called && wasNull) << c.path;
        EXPECT_EQ(capture.Count(std::string("[Qe >> WARNING]: This Path: ") + c.path +
                                " may not be found, therefore return null"),
                  1)
            << c.path;
    }
}

TEST_F(PreLoaderTest, RawTemplateAndClipLoad) {
    std::shared_ptr<const engine::Template> raw;
    std::shared_ptr<const engine::SoundClip> clip;
    StepsUntilDone([&](Done& done) {
        return PreLoader::LoadRaw("Prefabs/Crate", [&](auto t) { raw = t, done(); });
    });
    StepsUntilDone([&](Done& done) {
        return PreLoader::LoadAudio("Audio/beep", [&](auto c) { clip = c, done(); });
    });
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Name(), "Crate");
    ASSERT_TRUE(clip);
    // 441 / 44100 = 0.01 s, so the clip went through the WAV file with its length intact.
    EXPECT_NEAR(clip->Length(), 0.01, 1e-6);
    EXPECT_EQ(world.scene.Find("Crate"), nullptr);  // a raw load copies nothing
}

// A copy's template is read for it and let go; a raw load is what the cache keeps.
TEST_F(PreLoaderTest, ACopyLeavesItsTemplateOutOfTheCacheARawLoadKeepsIt) {
    StepsUntilDone([&](Done& done) {
        return PreLoader::Load("Prefabs/Crate", [&](engine::GameObject*) { done(); });
    });
    ASSERT_NE(world.scene.Find("Crate"), nullptr);
    const auto unkept = [] {
        return engine::Assets().LoadUnkept<engine::Template>("Prefabs/Crate");
    };
    // Two reads give two different objects, so the copy left nothing in the cache and LoadUnkept
    // adds nothing either. Both results are alive during the comparison, so a reused address
    // cannot make them look equal.
    EXPECT_NE(unkept(), unkept());

    std::shared_ptr<const engine::Template> raw;
    StepsUntilDone([&](Done& done) {
        return PreLoader::LoadRaw("Prefabs/Crate", [&](auto t) { raw = t, done(); });
    });
    ASSERT_TRUE(raw);
    // LoadUnkept still uses what the cache holds: after the raw load it returns that very object
    // instead of reading the template again.
    EXPECT_EQ(unkept(), raw);
}

// A template looked up, not read: the same step as a load and the same warning when missing.
TEST_F(PreLoaderTest, FindTellsWhetherATemplateIsThereInOneStep) {
    struct Case {
        const char* path;
        bool found;
    } cases[] = {{"Prefabs/Crate", true}, {"Prefabs/Nothing", false}, {"Audio/beep", false}};
    for (const auto& c : cases) {
        engine::log::Capture capture;
        // Starts as the opposite of the expected answer, so a callback that never ran cannot pass
        // by luck.
        bool found = !c.found;
        const int steps = StepsUntilDone([&](Done& done) {
            return PreLoader::Find(c.path, [&](bool f) { found = f, done(); });
        });
        EXPECT_EQ(steps, 1) << c.path;
        EXPECT_EQ(found, c.found) << c.path;
        EXPECT_EQ(capture.Count(std::string("[Qe >> WARNING]: This Path: ") + c.path +
                                " may not be found, therefore return null"),
                  c.found ? 0 : 1)
            << c.path;
    }
    // Finding a template puts no copy of it into the scene.
    EXPECT_EQ(world.scene.Find("Crate"), nullptr);
}

// A missing component gives null and so does a null object, so callers can pass on a failed load's
// result without checking it first.
TEST_F(PreLoaderTest, GetFindsComponentOrNull) {
    EXPECT_EQ(PreLoader::Get<Host>(host->gameObject), host);
    EXPECT_EQ(PreLoader::Get<Host>(world.scene.CreateObject("Bare")), nullptr);
    EXPECT_EQ(PreLoader::Get<Host>(nullptr), nullptr);
}

}  // namespace
