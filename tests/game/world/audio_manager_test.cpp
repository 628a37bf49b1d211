// The sound manager's preload awaited by a boot routine, and its plays made from inside frames,
// against the generated sound overlay and the null backend's record.
#include "game/world/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/wav_codec.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "frame_caller.h"

namespace {

using engine::NullAudioBackend;
using Enums::SFX;

// Awaits the preload inside its own routine, as the boot sequence does.
class SoundBoot : public engine::Component {
    TL_COMPONENT(SoundBoot)
public:
    // Both are physics step counts taken around the preload. A zero doneStep means it has not
    // finished, and the fixture's Boot keeps stepping while it reads zero.
    uint64_t startStep = 0;
    uint64_t doneStep = 0;
    void Start() override { StartRoutine(Boot()); }

private:
    // The co_await holds this routine until Preload has run to its end, so doneStep minus
    // startStep is the number of physics steps the preload took.
    engine::Routine Boot() {
        startStep = engine::GameTime().fixedStepCount;
        co_await AudioManager::Instance()->Preload();
        doneStep = engine::GameTime().fixedStepCount;
    }
};

// The physics step in which each clip slot was first seen filled.
class SlotProbe : public engine::Component {
    TL_COMPONENT(SlotProbe)
public:
    std::vector<std::pair<int, uint64_t>> filled;  // slot, step
    // FixedUpdate runs before the step's routines resume, so a clip loaded in step N is recorded
    // under N + 1. The delay is the same for each slot, which leaves the spacing between entries
    // exact.
    void FixedUpdate() override {
        const auto& clips = AudioManager::Instance()->SFXClip;
        for (int slot = 0; slot < Const::TOTAL_SFX; ++slot) {
            // A filled slot stays filled, so without this check it would be recorded again at each
            // later step and the first sighting would be lost among repeats.
            const bool known = std::any_of(filled.begin(), filled.end(),
                                           [&](const auto& f) { return f.first == slot; });
            if (clips[static_cast<size_t>(slot)] && !known)
                filled.emplace_back(slot, engine::GameTime().fixedStepCount);
        }
    }
};

// Puts the process-wide state back when a test ends: singletons, asset folders, preferences and
// platform services all outlive a single World.
struct Cleanup {
    ~Cleanup() {
        ResetSingletonsForTests();
        engine::Assets().ResetFolders();
        engine::SetPrefs(nullptr);
        engine::ResetPlatformForTests();
    }
};

class AudioManagerTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the world and the manager exist before
    // the resets. That order works because clips are only looked up once Boot starts the preload.
    AudioManagerTest() {
        engine::Assets().ResetFolders();  // the shipped content and the generated sounds
        engine::SetPrefs(nullptr);
        engine::ResetPlatformForTests();
    }

    NullAudioBackend& Null() { return *world.audio.BackendAs<NullAudioBackend>(); }

    // Boots the sounds to the end; the number of physics steps the preload took.
    uint64_t Boot() {
        auto* boot = world.scene.CreateObject("Boot")->AddComponent<SoundBoot>();
        // The limit of 60 steps turns a stuck preload into a failed expectation instead of an
        // endless loop; a full load needs 17.
        for (int i = 0; i < 60 && !boot->doneStep; ++i) world.Step();
        EXPECT_NE(boot->doneStep, 0u) << "preload never finished";
        return boot->doneStep - boot->startStep;
    }
    // Runs `calls` inside the next frame's Update.
    void InFrame(std::function<void()> calls) {
        // The callbacks capture the test's locals by reference. This holds because the step that
        // runs them ends before InFrame returns.
        caller->once = std::move(calls);
        world.Step();
    }

    // Declared first so that it is destroyed last: the singletons and services are reset only
    // after the world and its components are gone. The caller in turn must follow the world, whose
    // scene creates it.
    Cleanup cleanup;
    engine::World world;
    AudioManager* audio = AudioManager::Instance();
    game::testing::FrameCaller* caller =
        world.scene.CreateObject("Caller")->AddComponent<game::testing::FrameCaller>();
};

TEST_F(AudioManagerTest, PreloadMakesTwoPlayersAndLoadsOneClipPerPhysicsStepInSlotOrder) {
    auto* probe = world.scene.CreateObject("Probe")->AddComponent<SlotProbe>();
    EXPECT_FALSE(audio->audioSourceSFX);
    const uint64_t steps = Boot();
    // One step for each of the slots 0 to 16, the combo clip in slot 16 included.
    EXPECT_EQ(steps, 17u);
    world.Step();  // the probe sees a step's loads at the next step

    ASSERT_EQ(probe->filled.size(), 17u) << "every shipped clip loads";
    for (size_t i = 0; i < probe->filled.size(); ++i) {
        EXPECT_EQ(probe->filled[i].first, static_cast<int>(i));
        if (i > 0) {
            EXPECT_EQ(probe->filled[i].second, probe->filled[i - 1].second + 1) << i;
        }
    }
    // Stops one short of the table because the last slot's clip does not take its name from SBSFX;
    // it is checked by itself below.
    for (int slot = 0; slot < Const::TOTAL_SFX - 1; ++slot)
        EXPECT_EQ(audio->SFXClip[static_cast<size_t>(slot)]->Name(), AudioManager::SBSFX(slot));
    EXPECT_EQ(audio->SFXClip[16]->Name(), "combo");
    EXPECT_EQ(AudioManager::SBSFX(16), "");
    EXPECT_EQ(AudioManager::SBSFX(-1), "");
    EXPECT_FALSE(audio->BGMClip[0]) << "no music is loaded";

    ASSERT_TRUE(audio->audioSourceSFX && audio->audioSourceSFXCombo);
    // Two separate players let the combo sound change its pitch without touching the other
    // effects. Both sit on the manager's own object.
    EXPECT_NE(audio->audioSourceSFX.Get(), audio->audioSourceSFXCombo.Get());
    EXPECT_EQ(audio->audioSourceSFX->gameObject, audio->gameObject);
    EXPECT_EQ(audio->audioSourceSFXCombo->gameObject, audio->gameObject);
    EXPECT_FALSE(audio->audioSourceBGM);
}

TEST_F(AudioManagerTest, SoundsPlayAsOverlappingOneShotsOnTheEffectsPlayer) {
    Boot();
    InFrame([&] {
        audio->PlaySound(SFX::CLICK);
        audio->PlaySound(SFX::WIN);
        audio->PlaySound(SFX::GEM);
        audio->PlaySound(SFX::CLICK);
    });
    std::vector<std::string> played, live;
    for (const auto& p : Null().Plays()) {
        played.push_back(p.clip);
        EXPECT_FALSE(p.loop);
        EXPECT_EQ(p.pitch, 1.0f) << p.clip;
        EXPECT_EQ(p.frame, world.time.frameCount);
    }
    for (const auto& v : Null().LiveVoices()) live.push_back(v.clip);
    // CLICK is played twice in the same frame and "button" must be live twice, so a repeated sound
    // starts a new voice and does not restart the first.
    const std::vector<std::string> expected = {"button", "win", "get_gem", "button"};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(live, expected) << "each play overlaps the ones before";
    EXPECT_FALSE(audio->audioSourceSFX->Loop());
    EXPECT_FALSE(audio->audioSourceSFX->IsPlaying()) << "one-shots, not the main voice";
}

// Stroke sounds stray a few percent in pitch, drawn from the game's one random source so a
// seeded run repeats them; nothing else varies, and the effects player keeps pitch 1.
TEST_F(AudioManagerTest, StrokeSoundsVaryAFewPercentInPitchFromTheSeededRandomSource) {
    Boot();
    // Seeding comes after the boot so that nothing drawn while loading can shift the sequence. The
    // second generator, with the same seed, predicts each pitch as long as it is asked for the
    // same ranges in the same order.
    engine::Platform().random.Seed(7);
    engine::Random expected(7);
    std::vector<float> want;
    InFrame([&] {
        for (int i = 0; i < 6; ++i) {
            audio->PlaySound(i % 2 ? SFX::SWIM_FAST : SFX::SWIM);
            want.push_back(expected.Range(0.97f, 1.03f));
            audio->PlaySound(SFX::COMBO_BREAK);  // draws nothing
        }
        audio->MuteSound(true);
        audio->PlaySound(SFX::SWIM);  // a muted stroke still draws, so the sequence is the same
        want.push_back(expected.Range(0.97f, 1.03f));
    });
    std::vector<float> strokes;
    for (const auto& p : Null().Plays()) {
        if (p.clip == "combo_break") {
            EXPECT_EQ(p.pitch, 1.0f);
            continue;
        }
        EXPECT_GE(p.pitch, 0.97f);
        EXPECT_LE(p.pitch, 1.03f);
        strokes.push_back(p.pitch);
    }
    EXPECT_EQ(strokes, want);
    EXPECT_NE(strokes[0], strokes[1]);
    // Comparing the next raw draw shows that both generators have advanced equally. It would
    // expose an extra draw made after the last stroke, which the pitches alone cannot show.
    EXPECT_EQ(engine::Platform().random.NextUint64(), expected.NextUint64());
    // The variation belongs to each one-shot; the player's own pitch is never left at a stroke's
    // value.
    EXPECT_EQ(audio->audioSourceSFX->Pitch(), 1.0f);
}

// Pitch is 1 plus a tenth of the combo, so 12 gives 2.2. Going from 12 down to 3 must give 1.3,
// which shows that it is worked out afresh and not added up from call to call.
TEST_F(AudioManagerTest, ComboSoundClimbsATenthOfPitchPerComboAndKeepsIt) {
    Boot();
    struct Case {
        int combo;
        float pitch;
    } cases[] = {{0, 1.0f}, {5, 1.5f}, {12, 2.2f}, {3, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        // Clears the plays of the previous case, including its SWIM, so that entry 0 is this
        // case's combo sound.
        Null().ClearPlays();
        InFrame([&] { audio->PlaySoundCombo(c.combo); });
        ASSERT_EQ(Null().Plays().size(), 1u);
        const auto& play = Null().Plays()[0];
        EXPECT_EQ(play.clip, "combo");
        EXPECT_FLOAT_EQ(play.pitch, c.pitch) << "the voice starts at its own pitch";
        EXPECT_FALSE(play.loop);
        // Other sounds and frames leave the combo player's pitch alone.
        InFrame([&] { audio->PlaySound(SFX::SWIM); });
        world.Steps(10);
        EXPECT_FLOAT_EQ(audio->audioSourceSFXCombo->Pitch(), c.pitch);
        EXPECT_EQ(audio->audioSourceSFX->Pitch(), 1.0f);
    }
}

TEST_F(AudioManagerTest, MuteSoundStoresMuteSFXAndMutesBothPlayers) {
    Boot();
    InFrame([&] {
        audio->PlaySound(SFX::WIN);
        audio->PlaySoundCombo(4);
    });
    // The stored number runs opposite to the argument: true mutes and stores 0, false unmutes and
    // stores 1. The default of -1 in the read below tells a missing key from either.
    struct Case {
        bool sound;
        int stored;
    } cases[] = {{true, 0}, {false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        InFrame([&] { audio->MuteSound(c.sound); });
        EXPECT_EQ(engine::Prefs().GetInt("MuteSFX", -1), c.stored);
        EXPECT_EQ(audio->audioSourceSFX->Mute(), c.sound);
        EXPECT_EQ(audio->audioSourceSFXCombo->Mute(), c.sound);
        // Muting reaches voices that have already started and does not end them, so both sounds
        // carry on and can be heard again after unmuting.
        const auto voices = Null().LiveVoices();
        ASSERT_EQ(voices.size(), 2u) << "win and combo still play";
        for (const auto& v : voices) EXPECT_EQ(v.params.mute, c.sound) << v.clip;
    }
}

// Clips written fresh for every name but "dive" and "combo", so those two slots stay empty.
class MissingClipTest : public AudioManagerTest {
protected:
    MissingClipTest() {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("tideline-audio-manager-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Audio/SFX");
        // 441 samples at 44100 Hz make a hundredth of a second of silence, enough for a clip that
        // loads.
        const engine::SoundData tone{44100, 1, std::vector<float>(441, 0.0f)};
        for (int tag = 0; tag < Const::TOTAL_SFX - 1; ++tag)
            if (AudioManager::SBSFX(tag) != "dive")
                engine::WriteWav16(dir / "Audio/SFX" / (AudioManager::SBSFX(tag) + ".wav"), tone);
        // Replaces the folders set by the base fixture. If the shipped content were still
        // searched, "dive" and "combo" would be found there and no slot would stay empty.
        engine::Assets().UseFolders({dir});
    }
    ~MissingClipTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(MissingClipTest, AMissingClipLeavesItsSlotEmptyAndPlayingItPlaysNothing) {
    {
        // This capture ends with the block, so the warnings of the preload stay out of the counts
        // made while playing.
        engine::log::Capture capture;
        EXPECT_EQ(Boot(), 17u) << "a missing clip still takes its step";
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: This Path: Audio/SFX/dive may not be found, "
                                "therefore return null"),
                  1);
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: This Path: Audio/SFX/combo may not be found, "
                                "therefore return null"),
                  1);
    }
    EXPECT_FALSE(audio->SFXClip[static_cast<size_t>(SFX::DIVE)]);
    EXPECT_FALSE(audio->SFXClip[16]);
    EXPECT_TRUE(audio->SFXClip[static_cast<size_t>(SFX::JUMP)]);

    engine::log::Capture capture;
    InFrame([&] {
        audio->PlaySound(SFX::DIVE);
        audio->PlaySoundCombo(7);
        audio->PlaySound(SFX::JUMP);
    });
    // Three sounds were asked for, but only JUMP has a clip, so the backend receives a single
    // play.
    ASSERT_EQ(Null().Plays().size(), 1u);
    EXPECT_EQ(Null().Plays()[0].clip, "jump");
    EXPECT_EQ(capture.Count("SoundPlayer"), 0) << "an empty slot is quiet, not a fault per play";
    // Combo 7 gives 1 + 0.7. The pitch is set even though the combo slot is empty and nothing is
    // heard.
    EXPECT_FLOAT_EQ(audio->audioSourceSFXCombo->Pitch(), 1.7f);

    // COMBO names no slot; asking for it plays nothing instead of reading past the table.
    InFrame([&] { audio->PlaySound(SFX::COMBO); });
    // Still the one earlier "jump". COMBO has the value 17, one past the last slot, 16, and unlike
    // an empty slot it is reported with a warning.
    EXPECT_EQ(Null().Plays().size(), 1u);
    EXPECT_EQ(capture.Count("[Qe >> AUDIOMANAGER >> WARNING]: PlaySound: no sound slot 17"), 1);
}

}  // namespace
