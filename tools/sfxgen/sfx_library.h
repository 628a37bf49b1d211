// The game's sound effects as synthesis recipes, by the names the game asks for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/wav_codec.h"
#include "sfxgen/synth.h"

namespace sfxgen {

// Every sound this library makes, in a fixed order; each is written as `<name>.wav`.
std::vector<std::string> SoundNames();

// The mix role a sound is levelled for; none for a name this library does not make.
std::optional<Role> SoundRole(const std::string& name);

// Renders `name` as 44.1 kHz mono, the same samples on every call. An unknown name gives a
// sound with no samples.
engine::SoundData Synthesize(const std::string& name);

}  // namespace sfxgen
