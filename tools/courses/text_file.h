// Reading a content generator's input (a table, a recipe) whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace courses {

// The file's text, or nothing with `error` set to "cannot read PATH".
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);

}  // namespace courses
