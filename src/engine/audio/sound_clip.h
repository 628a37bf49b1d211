// A decoded sound ready to be played: its samples and where it came from.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/audio/wav_codec.h"

namespace engine {

class AssetDatabase;

class SoundClip final : public Asset {
public:
    // `name` is what logs and the play record show; `file` is empty for clips made in memory.
    SoundClip(std::string name, SoundData data, std::filesystem::path file = {});

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    const SoundData& Data() const { return data_; }
    // Seconds at pitch 1.
    double Length() const { return length_; }

private:
    std::string name_;
    std::filesystem::path file_;
    SoundData data_;
    double length_ = 0.0;
};

// Reads a WAV file into a clip named after the file's stem. On a fault returns null and sets
// `error` to the reason (which names the file).
std::shared_ptr<const SoundClip> LoadSoundClip(const std::filesystem::path& file,
                                               std::string& error);

// Teaches `database` the "clip" file kind (".wav").
void RegisterAudioAssetKinds(AssetDatabase& database);

}  // namespace engine
