// Reading the course object templates.
#include "stagegen/course_objects.h"

#include <fstream>

namespace stagegen {

// Fills one struct with nine JSON object templates read from the content folder, and picks the
// template that belongs to a hazard. Load writes into a local struct through a table of field
// pointers and paths, and returns it only once every file has passed, so a caller gets the full
// set or nothing. Of returns a reference into the struct it is called on, which must therefore
// outlive the result.
const Json& CourseObjects::Of(Hazard hazard) const {
    switch (hazard) {
        case Hazard::ANCHOR:
            return anchor;
        case Hazard::DIVER:
            return diver;
        case Hazard::BOAT:
            return boat;
        case Hazard::JETSKI:
            return jetSki;
        case Hazard::BUOY:
            return buoy;
        case Hazard::FIN:
            return fin;
        case Hazard::SHARK:
            return shark;
    }
    return anchor;
}

std::optional<CourseObjects> CourseObjects::Load(const std::filesystem::path& content,
                                                 std::string& error) {
    CourseObjects objects;
    const std::pair<Json*, const char*> files[] = {
        {&objects.anchor, "Prefabs/Obstacles/Anchor"},
        {&objects.diver, "Prefabs/Obstacles/Diver"},
        {&objects.boat, "Prefabs/Obstacles/Boat"},
        {&objects.jetSki, "Prefabs/Obstacles/JetSki"},
        {&objects.buoy, "Prefabs/Obstacles/Buoy"},
        {&objects.fin, "Prefabs/Obstacles/SharkFin"},
        {&objects.shark, "Prefabs/Obstacles/Shark"},
        {&objects.landingMarker, "Prefabs/Obstacles/LandingMarker"},
        {&objects.gem, "Prefabs/Gem/Gem"},
    };
    for (const auto& [into, path] : files) {
        const std::filesystem::path file = content / (std::string(path) + ".json");
        std::ifstream in(file);
        if (!in) {
            error = "cannot read " + file.string();
            return std::nullopt;
        }
        *into = Json::parse(in, nullptr, false);
        // Parsing runs with exceptions off, so malformed text arrives here as a discarded value.
        // Only the presence of "name" is checked, not its type.
        if (into->is_discarded() || !into->is_object() || !into->contains("name")) {
            error = file.string() + " is not a template";
            return std::nullopt;
        }
    }
    return objects;
}

}  // namespace stagegen
