// Silent in-memory clips of an exact length for the audio tests.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/sound_clip.h"

namespace engine::testing {

// A mono clip at 1000 samples per second, so lengths in whole milliseconds are exact.
inline std::shared_ptr<const SoundClip> MakeClip(std::string name, double seconds) {
    SoundData data;
    data.sampleRate = 1000;
    data.channels = 1;
    data.samples.assign(static_cast<size_t>(seconds * 1000 + 0.5), 0.0f);
    return std::make_shared<const SoundClip>(std::move(name), std::move(data));
}

}  // namespace engine::testing
