// Clips loaded from WAV files, and the error text of files that cannot be loaded.
#include "engine/audio/sound_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes small files into a folder of the test's own and loads them as clips. Good files come from
// WriteWav16 and broken ones from raw bytes; LoadSoundClip answers with a clip and an empty error,
// or with null and a reason. One test skips the disk and builds a SoundClip from float samples to
// check the conversion to 16 bits.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

class SoundClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        folder = fs::path(::testing::TempDir()) /
                 ("sound_clip_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

TEST_F(SoundClipTest, LoadsWavWrittenToDisk) {
    engine::SoundData sound;
    sound.sampleRate = 8000;
    sound.channels = 2;
    // Samples of both channels are counted: 4000 frames make 8000 samples, and 4000 frames at 8000
    // per second last 0.5 s.
    sound.samples.assign(2 * 4000, 0.25f);  // half a second of stereo frames
    const fs::path file = folder / "Splash.wav";
    ASSERT_TRUE(engine::WriteWav16(file, sound));

    // Starts non-empty so that the check below proves a successful load clears it.
    std::string error = "stale";
    auto clip = engine::LoadSoundClip(file, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(clip->Name(), "Splash");
    EXPECT_EQ(clip->File(), file);
    EXPECT_EQ(clip->Kind(), "clip");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Pcm16().size(), 8000u);
    EXPECT_NEAR(clip->Pcm16()[1], 8192, 1);  // a quarter of full scale
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
}

// What a sound device is handed: full scale is 32767 either way, louder samples are clipped.
TEST(SoundClipPcmTest, SamplesBecomeRoundedSixteenBitPcm) {
    engine::SoundData data;
    data.sampleRate = 100;
    data.channels = 1;
    data.samples = {-2.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 2.0f};
    const engine::SoundClip clip("levels", std::move(data));
    // -0.25 * 32767 is -8191.75 and rounds to -8192, and 0.5 gives 16383.5, which becomes 16384.
    // The lower limit is -32767, not -32768.
    EXPECT_EQ(clip.Pcm16(), (std::vector<int16_t>{-32767, -32767, -8192, 0, 16384, 32767, 32767}));
    EXPECT_EQ(clip.SampleRate(), 100);
    EXPECT_EQ(clip.Channels(), 1);
    // Seven mono samples at 100 per second.
    EXPECT_DOUBLE_EQ(clip.Length(), 0.07);
}

TEST_F(SoundClipTest, UnreadableFilesGiveNullAndAReason) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes; as a plain C string the text would stop at the
    // first one. The format chunk announces 16 bytes and only two follow.
    WriteBytes(folder / "Corrupt.wav", "RIFF\x04\0\0\0WAVEfmt \x10\0\0\0\x01\0"s);  // cut short
    WriteBytes(folder / "Text.wav", "not a sound at all, only words"s);
    struct Case {
        const char* file;
        const char* fragment;  // what the reason must mention
    };
    for (const Case& c : {Case{"Missing.wav", "Missing.wav"}, Case{"Corrupt.wav", "Corrupt.wav"},
                          Case{"Text.wav", "RIFF"}}) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(engine::LoadSoundClip(folder / c.file, error), nullptr);
        // Only a fragment is compared, so the wording of a reason may change as long as it still
        // mentions this.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
