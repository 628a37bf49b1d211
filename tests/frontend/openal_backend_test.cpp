// The OpenAL backend on OpenAL Soft's silent output: one-shots overlap, a full pool gives way
// oldest one-shot first, pause holds every voice (those started during it too), stop ends.
#include "frontend/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/sound_clip.h"

namespace frontend {
namespace {

// Makes a mono clip of constant level whose length follows from the sample count: 5 s is 110250
// samples, 0.02 s is 441. The fixture opens a new backend for each test and the tests start voices
// from such clips, then ask by voice id which are still playing. The long clip outlasts the quick
// checks, so a voice missing there was ended by the backend and not by its clip running out.
std::shared_ptr<const engine::SoundClip> Clip(double seconds) {
    engine::SoundData data;
    data.sampleRate = 22050;
    data.channels = 1;
    data.samples.assign(static_cast<size_t>(seconds * data.sampleRate), 0.1f);
    return std::make_shared<const engine::SoundClip>("tone", std::move(data));
}

class OpenAlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The silent output mixes like a sound card would, so this runs on any machine.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The driver choice has to be in the environment before this call, as OpenAL Soft reads it
        // when it sets itself up.
        backend = OpenAlBackend::Open();
        // A skip in SetUp also keeps the test's body from running, so the tests use backend
        // without checking it for null.
        if (!backend) GTEST_SKIP() << "OpenAL Soft has no output here";
    }
    std::unique_ptr<OpenAlBackend> backend;
    std::shared_ptr<const engine::SoundClip> longClip = Clip(5.0);
};

TEST_F(OpenAlBackendTest, OneShotsOverlapAndStopEndsOne) {
    const engine::VoiceParams params{0.8f, 1.5f, false, false};
    const engine::VoiceId a = backend->Play(*longClip, params);
    const engine::VoiceId b = backend->Play(*longClip, params);
    ASSERT_NE(a, engine::NO_VOICE);
    ASSERT_NE(b, a);
    EXPECT_TRUE(backend->IsPlaying(a));
    EXPECT_TRUE(backend->IsPlaying(b));
    backend->Stop(a);
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_TRUE(backend->IsPlaying(b));
    backend->Update(a, params);  // a stale id is harmless
    EXPECT_FALSE(backend->IsPlaying(engine::NO_VOICE));
}

TEST_F(OpenAlBackendTest, AFullPoolDropsTheOldestOneShotButNeverALoop) {
    const engine::VoiceId loop = backend->Play(*longClip, {1, 1, true, false});
    const engine::VoiceId oldest = backend->Play(*longClip, {});
    // Counting starts at 2 because the loop and the oldest one-shot already hold two sources; this
    // fills the pool exactly, and the next Play has to take one back.
    for (int i = 2; i < OpenAlBackend::SOURCES; ++i) backend->Play(*longClip, {});
    EXPECT_EQ(backend->LiveVoices(), OpenAlBackend::SOURCES);
    const engine::VoiceId newest = backend->Play(*longClip, {});
    EXPECT_NE(newest, engine::NO_VOICE);
    EXPECT_TRUE(backend->IsPlaying(loop));
    // The loop was started even earlier, so age alone does not decide: the oldest voice that is
    // not a loop gives way.
    EXPECT_FALSE(backend->IsPlaying(oldest));
    EXPECT_TRUE(backend->IsPlaying(newest));
}

TEST_F(OpenAlBackendTest, PauseHoldsEveryVoiceUntilResumed) {
    const engine::VoiceId before = backend->Play(*longClip, {});
    backend->SetPaused(true);
    const engine::VoiceId during = backend->Play(*longClip, {0.5f, 1, false, true});
    backend->Advance(0.1);
    // A paused voice still counts as playing, so callers do not mistake a pause for the sound's
    // end.
    EXPECT_TRUE(backend->IsPlaying(before));
    EXPECT_TRUE(backend->IsPlaying(during));
    backend->SetPaused(false);
    EXPECT_TRUE(backend->IsPlaying(before));
    EXPECT_TRUE(backend->IsPlaying(during));
}

TEST_F(OpenAlBackendTest, AOneShotEndsAtItsClipsEnd) {
    // The test lets go of this clip at the end of the statement, while the voice has yet to play
    // it.
    const engine::VoiceId voice = backend->Play(*Clip(0.02), {});
    ASSERT_NE(voice, engine::NO_VOICE);
    // The mixer runs on its own clock; give it far more than the clip's length.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline makes a voice that never ends fail the check below instead of hanging the run.
    while (backend->IsPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    backend->Advance(0.0);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_EQ(backend->LiveVoices(), 0);
}

TEST_F(OpenAlBackendTest, RefusesClipsItCannotPlay) {
    engine::SoundData surround;
    surround.sampleRate = 48000;
    surround.channels = 6;
    // 600 samples over six channels make 100 whole frames, so the refusal comes from the channel
    // count and not from a lack of data.
    surround.samples.assign(600, 0.0f);
    EXPECT_EQ(backend->Play(engine::SoundClip("six", surround), {}), engine::NO_VOICE);
    EXPECT_EQ(backend->Play(engine::SoundClip("empty", engine::SoundData{}), {}), engine::NO_VOICE);
}

}  // namespace
}  // namespace frontend
