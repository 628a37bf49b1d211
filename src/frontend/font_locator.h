// Finds the system's font files through fontconfig.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace frontend {

inline constexpr std::string_view UI_FONT_FAMILY = "DejaVu Sans";

// The file of `family` in the regular or bold weight. Nothing when the system has no font of
// that family: fontconfig would otherwise answer with whatever font it has.
std::optional<std::filesystem::path> FindFontFile(std::string_view family, bool bold);

}  // namespace frontend
