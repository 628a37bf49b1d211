// The course object templates a stage holds copies of (content/Prefabs/Obstacles/ and
// content/Prefabs/Gem/), read once from the content folder, so a stage always carries the
// objects as they are authored there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "envgen/json_text.h"
#include "stagegen/recipe.h"

namespace stagegen {

using envgen::Json;

struct CourseObjects {
    Json anchor, diver, boat, jetSki, buoy, fin, shark, landingMarker, gem;

    const Json& Of(Hazard hazard) const;

    // From the resource folder `content` (the repository's content/), or nothing with `error`
    // naming the file that is missing or unreadable.
    static std::optional<CourseObjects> Load(const std::filesystem::path& content,
                                             std::string& error);
};

}  // namespace stagegen
