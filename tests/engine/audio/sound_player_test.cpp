// Sound players against the null backend's record: what each call sequence starts, what stays
// live with which settings, and how the object's lifecycle silences it.
#include "engine/audio/sound_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_clip.h"
#include "engine/platform/log.h"
#include "engine/world.h"
#include "test_clip.h"

namespace {

using engine::NullAudioBackend;
using engine::SoundPlayer;
using engine::VoiceParams;
using engine::testing::MakeClip;

// What a play or a live voice sounds like, without ids, positions or frames.
struct Heard {
    // Clips are told apart by name alone.
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    bool muted;
    // Floats are compared exactly. The tables get away with it because their products are a float
    // times a power of two, which adds no rounding: 1.1f * 2 is exactly 2.2f. A new row with other
    // factors may need a different comparison.
    friend bool operator==(const Heard&, const Heard&) = default;
    // Lets a failed list comparison print readable entries.
    friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
        return os << "{" << h.clip << " v" << h.volume << " p" << h.pitch << (h.loop ? " loop" : "")
                  << (h.muted ? " muted" : "") << "}";
    }
};
using HeardList = std::vector<Heard>;

class SoundPlayerTest : public ::testing::Test {
public:  // the case tables reach the clips through the fixture
    NullAudioBackend& Null() { return *world.audio.BackendAs<NullAudioBackend>(); }
    // The history of starts, with the settings each voice began with. Later changes do not show
    // here, and voices that have ended stay in the list.
    HeardList Plays() {
        HeardList out;
        for (const auto& p : Null().Plays())
            out.push_back({p.clip, p.volume, p.pitch, p.loop, p.muted});
        return out;
    }
    // What is sounding now, with its current settings. Comparing this with Plays tells a changed
    // voice from a restarted one.
    HeardList Live() {
        HeardList out;
        for (const auto& v : Null().LiveVoices())
            out.push_back({v.clip, v.params.volume, v.params.pitch, v.params.loop, v.params.mute});
        return out;
    }
    SoundPlayer* MakePlayer(const char* name = "Player") {
        // A new active root object for each call, so play calls are accepted straight away.
        auto* p = world.scene.CreateObject(name)->AddComponent<SoundPlayer>();
        p->clip = music;
        return p;
    }

    engine::World world;
    // Ten seconds outlast the frames any test here steps, so this clip falls silent only when
    // something stops it.
    std::shared_ptr<const engine::SoundClip> music = MakeClip("music", 10.0);
    std::shared_ptr<const engine::SoundClip> splash = MakeClip("splash", 0.5);
};

TEST_F(SoundPlayerTest, CallSequencesAgainstTheRecord) {
    constexpr float MIN = VoiceParams::MIN_PITCH;
    // plays is every start in order, and live is what remains right after run, with no frame in
    // between. A change that restarted a voice would add an entry to plays even if live looked
    // right.
    struct Case {
        const char* name;
        std::function<void(SoundPlayer&, const SoundPlayerTest&)> run;
        HeardList plays;
        HeardList live;
    };
    const Case cases[] = {
        {"play twice restarts the one main voice",
         [](SoundPlayer& p, auto&) { p.Play(), p.Play(); },
         {{"music", 1, 1, false, false}, {"music", 1, 1, false, false}},
         {{"music", 1, 1, false, false}}},
        {"one-shot overlaps the main voice at a scaled volume",
         [](SoundPlayer& p, auto& t) { p.Play(), p.PlayOneShot(t.splash, 0.5f); },
         {{"music", 1, 1, false, false}, {"splash", 0.5f, 1, false, false}},
         {{"music", 1, 1, false, false}, {"splash", 0.5f, 1, false, false}}},
        {"play restarts the main voice and leaves one-shots alone",
         [](SoundPlayer& p, auto& t) { p.PlayOneShot(t.splash), p.Play(), p.Play(); },
         {{"splash", 1, 1, false, false},
          {"music", 1, 1, false, false},
          {"music", 1, 1, false, false}},
         {{"splash", 1, 1, false, false}, {"music", 1, 1, false, false}}},
        {"stop ends the main voice and its one-shots",
         [](SoundPlayer& p, auto& t) {
             // Two one-shots of the same clip are separate voices, so there are three starts, and
             // one Stop has to end them all.
             p.Play(), p.PlayOneShot(t.splash), p.PlayOneShot(t.splash), p.Stop();
         },
         {{"music", 1, 1, false, false},
          {"splash", 1, 1, false, false},
          {"splash", 1, 1, false, false}},
         {}},
        {"mute after play silences what plays; later one-shots start muted",
         [](SoundPlayer& p, auto& t) { p.Play(), p.SetMute(true), p.PlayOneShot(t.splash); },
         {{"music", 1, 1, false, false}, {"splash", 1, 1, false, true}},
         {{"music", 1, 1, false, true}, {"splash", 1, 1, false, true}}},
        {"unmute reaches every live voice",
         [](SoundPlayer& p, auto& t) {
             // Mute is set while nothing plays and must be remembered for voices started later.
             // Unmuting then reaches them without a new start, so plays still shows both as muted.
             p.SetMute(true), p.Play(), p.PlayOneShot(t.splash), p.SetMute(false);
         },
         {{"music", 1, 1, false, true}, {"splash", 1, 1, false, true}},
         {{"music", 1, 1, false, false}, {"splash", 1, 1, false, false}}},
        {"one-shots take the current pitch and follow later changes",
         [](SoundPlayer& p, auto& t) {
             // Both start at pitch 2, and the later change moves both to 0.5.
             p.SetPitch(2), p.Play(), p.PlayOneShot(t.splash), p.SetPitch(0.5f);
         },
         {{"music", 1, 2, false, false}, {"splash", 1, 2, false, false}},
         {{"music", 1, 0.5f, false, false}, {"splash", 1, 0.5f, false, false}}},
        {"a one-shot's pitch scale rides on the player's pitch; a bad scale counts as 1",
         [](SoundPlayer& p, auto& t) {
             // The first starts at 2 * 1.1 = 2.2 and the second at 2 * 1 = 2. After the change to
             // 0.5 they are at 0.55 and 0.5, so each voice remembers its own scale.
             p.SetPitch(2), p.PlayOneShot(t.splash, 1, 1.1f), p.PlayOneShot(t.splash, 1, -2),
                 p.SetPitch(0.5f);
         },
         {{"splash", 1, 2.2f, false, false}, {"splash", 1, 2, false, false}},
         {{"splash", 1, 0.55f, false, false}, {"splash", 1, 0.5f, false, false}}},
        {"volume change keeps each one-shot's scale",
         [](SoundPlayer& p, auto& t) {
             // The one-shot starts at 0.5 * 0.5 = 0.25 and moves to 0.8 * 0.5 = 0.4, while the
             // main voice simply takes the new volume.
             p.SetVolume(0.5f), p.Play(), p.PlayOneShot(t.splash, 0.5f), p.SetVolume(0.8f);
         },
         {{"music", 0.5f, 1, false, false}, {"splash", 0.25f, 1, false, false}},
         {{"music", 0.8f, 1, false, false}, {"splash", 0.4f, 1, false, false}}},
        {"out-of-range settings are clamped",
         [](SoundPlayer& p, auto& t) {
             // Volume 4 becomes 1 and pitch -3 the minimum. The one-shot's scale of 9 must not
             // lift its volume above 1 either.
             p.SetVolume(4), p.SetPitch(-3), p.Play(), p.PlayOneShot(t.splash, 9);
         },
         {{"music", 1, MIN, false, false}, {"splash", 1, MIN, false, false}},
         {{"music", 1, MIN, false, false}, {"splash", 1, MIN, false, false}}},
        {"loop is for the main voice only",
         [](SoundPlayer& p, auto& t) { p.SetLoop(true), p.Play(), p.PlayOneShot(t.splash); },
         {{"music", 1, 1, true, false}, {"splash", 1, 1, false, false}},
         {{"music", 1, 1, true, false}, {"splash", 1, 1, false, false}}},
        {"loop turned off reaches the live main voice",
         [](SoundPlayer& p, auto&) { p.SetLoop(true), p.Play(), p.SetLoop(false); },
         {{"music", 1, 1, true, false}},
         {{"music", 1, 1, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings stay with a player, so each case gets a new one.
        SoundPlayer* player = MakePlayer();
        c.run(*player, *this);
        EXPECT_EQ(Plays(), c.plays);
        EXPECT_EQ(Live(), c.live);
        world.scene.Destroy(player->gameObject);
        // The voices are checked after a frame has run, when the destruction has taken effect. One
        // left over here would also turn up in the next case's live list.
        world.Step();
        EXPECT_TRUE(Null().LiveVoices().empty()) << "destroying the player stops its voices";
        // The history runs on across cases unless it is emptied.
        Null().ClearPlays();
    }
}

TEST_F(SoundPlayerTest, IsPlayingFollowsTheMainVoiceOnly) {
    SoundPlayer* player = MakePlayer();
    player->clip = MakeClip("short", 0.2);
    // Started first and much longer than the main clip, so it is sounding throughout and must not
    // make IsPlaying true.
    player->PlayOneShot(music);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // 0.2 s is six frames: still playing after five, over after the sixth.
    world.Steps(5);
    EXPECT_TRUE(player->IsPlaying());
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Live(), (HeardList{{"music", 1, 1, false, false}}));

    // A pitch raised mid-play shortens what is left: 0.1 s of clip at pitch 2 takes 0.05 s.
    player->Play();
    // Three frames use 0.1 s of clip. The 0.05 s that remains at pitch 2 is one and a half frames,
    // so the voice lives through the next step and ends in the one after.
    world.Steps(3);
    player->SetPitch(2);
    world.Step();
    EXPECT_TRUE(player->IsPlaying());
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SoundPlayerTest, PauseAllHoldsAPlayersVoices) {
    SoundPlayer* player = MakePlayer();
    player->clip = MakeClip("short", 0.2);
    player->Play();
    world.Steps(3);
    world.audio.SetPaused(true);
    // Two seconds of pause must not count towards the 0.2 s clip. Three frames were played before
    // it, so three more are needed after it.
    world.Steps(60);
    EXPECT_TRUE(player->IsPlaying());
    world.audio.SetPaused(false);
    world.Steps(2);
    EXPECT_TRUE(player->IsPlaying());
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SoundPlayerTest, DisablingOrDeactivatingStopsEveryVoice) {
    struct Case {
        const char* name;
        std::function<void(SoundPlayer&, engine::GameObject& parent)> silence;
    };
    // The first three must silence the player at once. Destroying the component gets a step before
    // the check, and splash, at 15 frames, is too long to end by itself in that one frame.
    const Case cases[] = {
        {"component disabled", [](SoundPlayer& p, auto&) { p.SetEnabled(false); }},
        {"object deactivated", [](SoundPlayer& p, auto&) { p.gameObject->SetActive(false); }},
        {"parent deactivated", [](SoundPlayer&, auto& parent) { parent.SetActive(false); }},
        {"component destroyed",
         [this](SoundPlayer& p, auto&) { world.scene.Destroy(&p), world.Step(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = world.scene.CreateObject("Parent");
        auto* player =
            world.scene.CreateObject("Child", &parent->transform)->AddComponent<SoundPlayer>();
        player->clip = music;
        // Looping keeps the main voice from ending on its own, so silence can only come from the
        // action under test.
        player->SetLoop(true);
        player->Play();
        player->PlayOneShot(splash);
        // Makes sure there are two voices to silence; otherwise the empty list below would mean
        // nothing.
        ASSERT_EQ(Null().LiveVoices().size(), 2u);
        c.silence(*player, *parent);
        EXPECT_TRUE(Null().LiveVoices().empty());
        // Clears the objects away before the next case builds its own pair.
        world.scene.Destroy(parent);
        world.Step();
    }
}

TEST_F(SoundPlayerTest, InactivePlayerRefusesToPlayAndPlayOnAwakeRunsOnEachEnable) {
    auto* object = world.scene.CreateObject("Horn");
    // Deactivated before the component is added, so that playOnAwake can be set before the player
    // is first enabled.
    object->SetActive(false);
    auto* player = object->AddComponent<SoundPlayer>();
    player->clip = splash;
    player->playOnAwake = true;
    {
        engine::log::Capture capture;
        player->Play();
        player->PlayOneShot(splash);
        // Both calls are refused with a line of their own, and neither leaves a start in the
        // record.
        EXPECT_EQ(capture.Count("ignored while disabled or inactive"), 2);
    }
    EXPECT_TRUE(Plays().empty());

    // Activation itself starts the clip; no frame has to run first.
    object->SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    player->SetEnabled(false);
    player->SetEnabled(true);
    // One start from activation and one from the second enable. Disabling stopped the first voice,
    // so just one is live.
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Live().size(), 1u);
}

// Fills fields the way template copies do.
class FieldLoad : public engine::FieldLoadContext {
public:
    // Does nothing, as none of the fields loaded in this test refers to a scene object.
    void ResolveObjectLater(std::string, std::function<void(engine::GameObject*)>) override {}
    void Error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

TEST_F(SoundPlayerTest, ContentFieldsAreClampedAndClipPathLoadsThroughTheAssets) {
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("sound_player_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Sounds");
    // 800 mono samples at 8000 per second, which is the 0.1 s checked further down.
    engine::SoundData data{8000, 1, std::vector<float>(800, 0.0f)};
    ASSERT_TRUE(engine::WriteWav16(folder / "Sounds/Bell.wav", data));
    engine::AssetDatabase& assets = engine::Assets();
    // Ties the kind "clip" to the .wav extension and its loader. Content names the sound as
    // "Sounds/Bell" with no extension, so the lookup depends on this.
    assets.RegisterFileKind("clip", ".wav", engine::LoadSoundClip);
    assets.UseFolders({folder});

    auto* object = world.scene.CreateObject("Bell");
    // Stays inactive while the fields are loaded. On an active object playOnAwake could start the
    // player before the other fields are in place.
    object->SetActive(false);
    auto* player = object->AddComponent<SoundPlayer>();
    const engine::TypeInfo& type = SoundPlayer::StaticType();
    FieldLoad load;
    const engine::Json fields = {{"clipPath", "Sounds/Bell"},
                                 {"volume", 2.5},
                                 {"pitch", 0.0},
                                 {"loop", true},
                                 {"mute", true},
                                 {"playOnAwake", true}};
    for (const auto& field : fields.items()) {
        const engine::FieldInfo* info = type.FindField(field.key());
        ASSERT_NE(info, nullptr) << field.key();
        // Loading succeeds even for volume 2.5 and pitch 0: out-of-range values are corrected, not
        // rejected.
        EXPECT_TRUE(info->load(*player, field.value(), load)) << field.key();
    }
    object->SetActive(true);
    EXPECT_EQ(player->Volume(), 1.0f);
    EXPECT_EQ(player->Pitch(), VoiceParams::MIN_PITCH);
    // A single start that already has every loaded setting, with volume held at 1 and pitch at the
    // minimum.
    EXPECT_EQ(Plays(), (HeardList{{"Bell", 1, VoiceParams::MIN_PITCH, true, true}}));
    // Nobody set clip here; it was filled from clipPath by the time the sound started.
    ASSERT_NE(player->clip, nullptr);
    EXPECT_EQ(player->clip->Path(), "Sounds/Bell");
    EXPECT_DOUBLE_EQ(player->clip->Length(), 0.1);

    // With clip empty, Play has only clipPath to go by, and this one leads nowhere.
    player->clip = nullptr;
    player->clipPath = "Sounds/Nothing";
    {
        engine::log::Capture capture;
        player->Play();
        EXPECT_EQ(capture.Count("no clip at \"Sounds/Nothing\""), 1);
    }
    // Bell was looping until now, so a Play that finds no clip must also end the old main voice.
    EXPECT_FALSE(player->IsPlaying());

    // The database is shared by the whole process, so it is turned away from the folder before the
    // folder is deleted.
    assets.ResetFolders();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
