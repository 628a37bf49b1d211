// tideline_sfxgen: writes the game's synthesised sound effects as WAV files.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/wav_codec.h"
#include "sfxgen/sfx_library.h"

// Synthesizes and writes the requested sounds one by one, carrying on past an unknown name or a
// failed write; exits with 2 for usage, 1 if the directory or any sound failed, otherwise 0.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cerr << "usage: tideline_sfxgen OUTPUT_DIR [NAME...]\n"
                     "Writes NAME.wav (44.1 kHz mono 16-bit) for each NAME, or for every sound.\n";
        return 2;
    }
    const std::filesystem::path outputDir = argv[1];
    // The argc check above keeps this range valid: with only OUTPUT_DIR, argc is 2, both ends meet
    // and the list is empty.
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = sfxgen::SoundNames();

    // With an error_code the call reports failure here instead of throwing; a directory that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(outputDir, error);
    if (error) {
        std::cerr << "tideline_sfxgen: cannot create " << outputDir << ": " << error.message()
                  << "\n";
        return 1;
    }
    int failures = 0;
    for (const std::string& name : names) {
        const engine::SoundData sound = sfxgen::Synthesize(name);
        // Synthesize leaves samples empty when no recipe matches, which is how an unknown name
        // shows.
        if (sound.samples.empty()) {
            std::cerr << "tideline_sfxgen: no sound named '" << name << "'\n";
            ++failures;
            continue;
        }
        const std::filesystem::path file = outputDir / (name + ".wav");
        if (!engine::WriteWav16(file, sound)) {
            std::cerr << "tideline_sfxgen: cannot write " << file << "\n";
            ++failures;
        }
    }
    // The count is reduced to 0 or 1 because an eight-bit exit status would turn 256 failures into
    // 0.
    return failures == 0 ? 0 : 1;
}
