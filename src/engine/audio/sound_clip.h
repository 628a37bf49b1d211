// A decoded sound ready to be played: its samples and where it came from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/audio/wav_codec.h"

namespace engine {

class AssetDatabase;

class SoundClip final : public Asset {
public:
    // `name` is what logs and the play record show; `file` is empty for clips made in memory.
    // The samples are kept as 16-bit PCM, the form a sound device is handed: half the memory of
    // the decoded floats, and no conversion each time the clip plays.
    SoundClip(std::string name, SoundData data, std::filesystem::path file = {});

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Interleaved frames; each float sample s became round(clamp(s, -1, 1) * 32767).
    const std::vector<int16_t>& Pcm16() const { return pcm_; }
    // Seconds at pitch 1.
    double Length() const { return length_; }

private:
    std::string name_;
    std::filesystem::path file_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<int16_t> pcm_;
    double length_ = 0.0;
};

// Reads a WAV file into a clip named after the file's stem. On a fault returns null and sets
// `error` to the reason (which names the file).
std::shared_ptr<const SoundClip> LoadSoundClip(const std::filesystem::path& file,
                                               std::string& error);

// Teaches `database` the "clip" file kind (".wav").
void RegisterAudioAssetKinds(AssetDatabase& database);

}  // namespace engine
