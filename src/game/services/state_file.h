// The small JSON state files the services keep in the data folder beside the store (attribution,
// achievements): read whole, written aside and renamed so a kill leaves the old file or the new.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// The file's JSON, or a discarded value when it is missing or does not parse.
nlohmann::json ReadStateFile(const std::filesystem::path& file);
// Creates the folder as needed; false when the file could not be written.
bool WriteStateFile(const std::filesystem::path& file, const nlohmann::json& state);

}  // namespace game
