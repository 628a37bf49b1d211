// Voice lifetime on real time, pitch, the pause that holds every voice, master volume and
// backend replacement, driven through a World's frames.
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/null_audio_backend.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"
#include "test_clip.h"

namespace {

using engine::NO_VOICE;
using engine::NullAudioBackend;
using engine::VoiceId;
using engine::VoiceParams;
using engine::testing::MakeClip;

// Plays clips through world.audio and steps the World to see when voices end and what the backend
// was told. Tests hold the VoiceId that Play returned, while the null backend keeps its own record
// of plays and live voices. A step moves voices on by 1/30 s, so clip lengths turn into frame
// counts: 0.2 s at pitch 1 is six frames. The checks therefore sit just before and just after the
// frame in which a voice should end.
class AudioSystemTest : public ::testing::Test {
protected:
    // Asks for the backend on each call, because a test may replace it and a kept reference would
    // then dangle.
    NullAudioBackend& Null() { return *world.audio.BackendAs<NullAudioBackend>(); }
    // The backend numbers voices its own way, so tests find live ones by clip name.
    std::optional<NullAudioBackend::VoiceState> Live(const std::string& clip) {
        // Returns a copy of the first match, so a test that uses it should give its clips
        // different names.
        for (const auto& v : Null().LiveVoices())
            if (v.clip == clip) return v;
        return std::nullopt;
    }
    engine::World world;  // frames of 1/30 s
};

TEST_F(AudioSystemTest, NonLoopingVoiceEndsAfterLengthOverPitch) {
    struct Case {
        const char* name;
        double length;
        float pitch;
        int pitchChangeAfter;  // frames; -1 for none
        float laterPitch;
        int endsAfter;  // frames until the voice is over
    };
    // Frames are length / pitch * 30, so 0.2 s at pitch 0.5 takes 12. In the last row two frames
    // at pitch 2 use up 0.133 s of clip, and the remaining 0.067 s at pitch 0.5 takes 0.133 s,
    // which is four more frames and six in all.
    const Case cases[] = {
        {"pitch 1", 0.2, 1.0f, -1, 0.0f, 6},
        {"pitch 2 halves the time", 0.2, 2.0f, -1, 0.0f, 3},
        {"pitch 0.5 doubles it", 0.2, 0.5f, -1, 0.0f, 12},
        // 0.2 s played at pitch 1, the other 0.2 s of clip at pitch 2 in 0.1 s.
        {"pitch raised mid-play", 0.4, 1.0f, 6, 2.0f, 9},
        {"pitch lowered mid-play", 0.2, 2.0f, 2, 0.5f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceId voice = world.audio.Play(MakeClip("c", c.length), {.pitch = c.pitch});
        ASSERT_NE(voice, NO_VOICE);
        for (int frame = 1; frame <= c.endsAfter; ++frame) {
            // Asking before every step catches a voice that ends early; the check after the loop
            // catches one that ends late.
            EXPECT_TRUE(world.audio.IsPlaying(voice)) << "before frame " << frame;
            // At this point frame - 1 frames have gone by. That number starts at 0, so -1 matches
            // no frame and the pitch stays as it was.
            if (frame - 1 == c.pitchChangeAfter) world.audio.Update(voice, {.pitch = c.laterPitch});
            world.Step();
        }
        EXPECT_FALSE(world.audio.IsPlaying(voice));
        EXPECT_TRUE(Null().LiveVoices().empty());
    }
}

TEST_F(AudioSystemTest, LoopingVoiceWrapsAndKeepsPlayingUntilStopped) {
    const VoiceId voice = world.audio.Play(MakeClip("loop", 0.1), {.loop = true});
    world.Steps(31);  // a little over ten passes
    ASSERT_TRUE(world.audio.IsPlaying(voice));
    const auto live = Null().LiveVoices();
    ASSERT_EQ(live.size(), 1u);
    // 31 frames are 31/30 s. Ten passes of 0.1 s take 30/30 of that, which leaves the position
    // 1/30 s into the eleventh pass.
    EXPECT_NEAR(live[0].position, 1.0 / 30, 1e-5);
    world.audio.Stop(voice);
    EXPECT_FALSE(world.audio.IsPlaying(voice));
    EXPECT_TRUE(Null().LiveVoices().empty());
}

TEST_F(AudioSystemTest, VoicesRunOnRealTimeEvenWhenGameTimeIsStopped) {
    // With game time standing still, the voice must still end after its usual six frames.
    world.time.timeScale = 0.0f;
    const VoiceId voice = world.audio.Play(MakeClip("c", 0.2), {});
    world.Steps(5);
    EXPECT_TRUE(world.audio.IsPlaying(voice));
    world.Step();
    EXPECT_FALSE(world.audio.IsPlaying(voice));
}

TEST_F(AudioSystemTest, PauseHoldsEveryVoiceAndResumesWhereItWas) {
    const VoiceId early = world.audio.Play(MakeClip("early", 0.2), {});
    world.Steps(3);
    world.audio.SetPaused(true);
    EXPECT_TRUE(world.audio.IsPaused());
    const VoiceId during = world.audio.Play(MakeClip("during", 0.1), {});  // held from the start
    // More than three seconds, far longer than either clip, so a pause that let time through would
    // end both voices.
    world.Steps(100);
    EXPECT_TRUE(world.audio.IsPlaying(early));
    EXPECT_TRUE(world.audio.IsPlaying(during));
    // Three frames ran before the pause, which is 0.1 s of clip.
    EXPECT_NEAR(Live("early")->position, 0.1, 1e-5);
    EXPECT_EQ(Live("during")->position, 0.0);

    world.audio.SetPaused(false);
    // Early has 0.1 s left and during has its whole 0.1 s, so both need three more frames: alive
    // after two, over after the third.
    world.Steps(2);
    EXPECT_TRUE(world.audio.IsPlaying(early));
    EXPECT_TRUE(world.audio.IsPlaying(during));
    world.Step();
    EXPECT_FALSE(world.audio.IsPlaying(early));
    EXPECT_FALSE(world.audio.IsPlaying(during));
}

TEST_F(AudioSystemTest, MasterVolumeScalesNewAndLiveVoices) {
    world.audio.Play(MakeClip("before", 1.0), {.volume = 0.8f});
    world.audio.SetMasterVolume(0.5f);
    const VoiceId after = world.audio.Play(MakeClip("after", 1.0), {.volume = 0.6f});
    // The record of plays keeps the volume at the moment of the start, so this stays 0.8 even
    // though the live voice has dropped to 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Null().Plays().at(0).volume, 0.8f);
    EXPECT_FLOAT_EQ(Null().Plays().at(1).volume, 0.3f);
    EXPECT_FLOAT_EQ(Live("before")->params.volume, 0.4f);
    // A later change of a voice's own volume still goes through the master volume.
    world.audio.Update(after, {.volume = 1.0f});
    EXPECT_FLOAT_EQ(Live("after")->params.volume, 0.5f);
    // Out of range, so it is held at 1. The first voice returns to exactly 0.8, which means its
    // own volume is kept apart from the scaled one.
    world.audio.SetMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(world.audio.MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Live("before")->params.volume, 0.8f);
}

TEST_F(AudioSystemTest, ParamsAreClampedBeforeTheBackend) {
    // Volume is held within 0 to 1, and a pitch of zero or below is raised to the minimum. Length
    // over pitch would have no finite answer at zero.
    world.audio.Play(MakeClip("c", 1.0), {.volume = 3.0f, .pitch = -2.0f});
    world.audio.Play(MakeClip("c", 1.0), {.volume = -1.0f, .pitch = 0.0f});
    ASSERT_EQ(Null().Plays().size(), 2u);
    EXPECT_EQ(Null().Plays()[0].volume, 1.0f);
    EXPECT_EQ(Null().Plays()[0].pitch, VoiceParams::MIN_PITCH);
    EXPECT_EQ(Null().Plays()[1].volume, 0.0f);
    EXPECT_EQ(Null().Plays()[1].pitch, VoiceParams::MIN_PITCH);
}

TEST_F(AudioSystemTest, EmptyClipEndsAtOnceAndNullClipPlaysNothing) {
    // Looping is asked for on purpose: a clip of no length must end even so, not wrap forever.
    const VoiceId empty = world.audio.Play(MakeClip("empty", 0.0), {.loop = true});
    EXPECT_FALSE(world.audio.IsPlaying(empty));
    EXPECT_EQ(world.audio.Play(nullptr, {}), NO_VOICE);
    // The empty clip did reach the backend; the null one did not.
    EXPECT_EQ(Null().Plays().size(), 1u);
}

TEST_F(AudioSystemTest, ReplacedBackendTakesThePauseAndOldIdsNameNothing) {
    const VoiceId old = world.audio.Play(MakeClip("old", 1.0), {});
    // The pause is set before the swap, so the new backend can only know of it if the audio system
    // passes it on.
    world.audio.SetPaused(true);
    world.audio.SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_TRUE(Null().IsPaused());
    EXPECT_FALSE(world.audio.IsPlaying(old));

    const VoiceId fresh = world.audio.Play(MakeClip("fresh", 1.0), {});
    // The ids must differ, or the Update and Stop through the old id below would hit the new
    // voice.
    ASSERT_NE(fresh, old);
    world.audio.Update(old, {.volume = 0.1f});
    world.audio.Stop(old);
    EXPECT_TRUE(world.audio.IsPlaying(fresh));
    EXPECT_FLOAT_EQ(Live("fresh")->params.volume, 1.0f);

    world.audio.SetBackend(nullptr);  // back to a fresh null backend
    ASSERT_NE(world.audio.BackendAs<NullAudioBackend>(), nullptr);
    EXPECT_TRUE(Null().Plays().empty());
}

// Plays from inside a frame, noting the frame number the game saw.
class FramePlayer : public engine::Component {
    TL_COMPONENT(FramePlayer)
public:
    std::shared_ptr<const engine::SoundClip> clip = MakeClip("tick", 1.0);
    std::vector<uint64_t> seen;
    void Update() override {
        // Playing only in every third frame leaves gaps, so a stamp that is off by one cannot
        // match by luck.
        if (engine::GameTime().frameCount % 3 != 0) return;
        seen.push_back(engine::GameTime().frameCount);
        engine::World::Current().audio.Play(clip, {});
    }
};

TEST_F(AudioSystemTest, PlaysAreStampedWithTheFrameTheyHappenIn) {
    auto* player = world.scene.CreateObject("P")->AddComponent<FramePlayer>();
    world.Steps(10);
    // Frame 0 would also pass the modulo test, so its absence shows that the first frame a
    // component sees is not numbered 0.
    ASSERT_EQ(player->seen, (std::vector<uint64_t>{3, 6, 9}));
    ASSERT_EQ(Null().Plays().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Null().Plays()[i].frame, player->seen[i]);
}

}  // namespace
