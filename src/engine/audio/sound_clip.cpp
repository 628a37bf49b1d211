// Clip construction and loading from WAV files.
#include "engine/audio/sound_clip.h"

#include <utility>

#include "engine/assets/asset_database.h"

namespace engine {

SoundClip::SoundClip(std::string name, SoundData data, std::filesystem::path file)
    : Asset("clip"),
      name_(std::move(name)),
      file_(std::move(file)),
      data_(std::move(data)),
      length_(data_.DurationSeconds()) {}

std::shared_ptr<const SoundClip> LoadSoundClip(const std::filesystem::path& file,
                                               std::string& error) {
    std::string reason;
    std::optional<SoundData> data = ReadWav(file, &reason);
    if (!data) {
        error = reason.empty() ? "cannot read " + file.string() : std::move(reason);
        return nullptr;
    }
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
