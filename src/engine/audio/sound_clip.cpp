// Clip construction and loading from WAV files.
#include "engine/audio/sound_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/asset_database.h"

namespace engine {

// Converts decoded float samples to 16-bit PCM once, at construction, and wraps WAV reading so
// that the asset database can load clips by file extension.
SoundClip::SoundClip(std::string name, SoundData data, std::filesystem::path file)
    : Asset("clip"),
      name_(std::move(name)),
      file_(std::move(file)),
      sampleRate_(data.sampleRate),
      channels_(data.channels),
      length_(data.DurationSeconds()) {
    pcm_.resize(data.samples.size());
    // A sample of 0.5 becomes 16384 (16383.5 rounded away from zero), and -2.0 is clamped to
    // -32767, so -32768 does not occur.
    for (size_t i = 0; i < pcm_.size(); ++i)
        pcm_[i] =
            static_cast<int16_t>(std::lround(std::clamp(data.samples[i], -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<const SoundClip> LoadSoundClip(const std::filesystem::path& file,
                                               std::string& error) {
    std::string reason;
    std::optional<SoundData> data = ReadWav(file, &reason);
    if (!data) {
        error = reason.empty() ? "cannot read " + file.string() : std::move(reason);
        return nullptr;
    }
    // Clears any message left from an earlier load, so an empty `error` goes with a clip.
    error.clear();
    return std::make_shared<const SoundClip>(file.stem().string(), std::move(*data), file);
}

void RegisterAudioAssetKinds(AssetDatabase& database) {
    database.RegisterFileKind(
        "clip", ".wav",
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Asset> {
            return LoadSoundClip(file, error);
        });
}

}  // namespace engine
