// Reading and writing of RIFF/WAVE sound files, the format the game's sound effects ship in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float frames, each sample in -1..1.
struct SoundData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    // Length in seconds; 0 when the rate or channel count is not positive.
    double DurationSeconds() const;
};

// Decodes a whole WAV file held in memory. Accepts PCM 8/16/24/32-bit and IEEE float 32 (also
// behind WAVE_FORMAT_EXTENSIBLE), mono or stereo; skips unknown chunks (LIST, fact, cue ...) and
// honours odd-size chunk padding. Any malformed or truncated input gives nullopt and, when
// `error` is given, a one-line reason; nothing past the end of `bytes` is ever read. A trailing
// partial frame is dropped; float samples are clamped to -1..1, non-finite ones become 0.
std::optional<SoundData> ParseWav(std::span<const std::uint8_t> bytes,
                                  std::string* error = nullptr);

// Reads and decodes the file at `path` as ParseWav does.
std::optional<SoundData> ReadWav(const std::filesystem::path& path, std::string* error = nullptr);

// Encodes `sound` as 16-bit PCM WAV bytes: samples are clamped to -1..1 and rounded to the
// nearest step of 1/32768 (no dither, so the same input always gives the same bytes; +1.0 maps
// to 32767). Empty when the sound has a non-positive rate, a channel count outside 1..2, a
// sample count that is not a whole number of frames, or more data than a WAV file can hold.
std::vector<std::uint8_t> EncodeWav16(const SoundData& sound);

// Writes EncodeWav16(sound) to `path`; false (and no file left behind) when the sound cannot be
// encoded or the file cannot be written.
bool WriteWav16(const std::filesystem::path& path, const SoundData& sound);

}  // namespace engine
