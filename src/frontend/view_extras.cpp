// Reading the view tool's camera, sun and fog texts: comma-separated numbers and colours.
#include "frontend/view_extras.h"

#include <charconv>
#include <string_view>

#include "engine/scene/field_codec.h"

namespace frontend {

namespace {

// The parts are views into `text`, so its characters must outlive them. There is always at least
// one part, and empty ones are kept: "1,2," gives "1", "2" and "", so a stray comma shows up in
// the caller's count or fails in Number.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Trims spaces at both ends, then needs from_chars to use up the rest: "1.5x" stops at the x and
// fails, as does an empty part.
bool Number(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Wraps the text as a JSON string so the scene files' colour codec reads it. Spaces are not
// trimmed here, and what the context gathers is dropped, since the caller writes its own error.
bool Colour(std::string_view text, engine::Color& out) {
    engine::CollectingLoadContext context;
    return engine::FieldCodec<engine::Color>::Load(out, engine::Json(std::string(text)), context);
}

// `parts` from `first` on as numbers into `out`.
bool Numbers(const std::vector<std::string_view>& parts, size_t first, float* out) {
    // `out` needs room for parts.size() - first floats. Nothing here checks that, so callers test
    // the count first.
    for (size_t i = first; i < parts.size(); ++i)
        if (!Number(parts[i], out[i - first])) return false;
    return true;
}

}  // namespace

std::optional<ViewSetup> ParseViewExtras(const ViewExtras& extras, std::string& error) {
    ViewSetup setup;
    for (const std::string& with : extras.with) {
        ViewBeside beside;
        // Without an '@', `at` is npos: substr then takes the whole text as the path and the
        // position stays unset.
        const size_t at = with.find('@');
        beside.path = with.substr(0, at);
        if (at != std::string::npos) {
            const auto parts = Split(std::string_view(with).substr(at + 1));
            float v[4] = {0, 0, 0, 0};
            // The count test must come before Numbers, which would otherwise write past the four
            // floats of `v`. With three parts v[3] stays 0, so the yaw is 0.
            if ((parts.size() != 3 && parts.size() != 4) || !Numbers(parts, 0, v) ||
                beside.path.empty()) {
                error = "--with: expected PATH or PATH@x,y,z or PATH@x,y,z,yaw";
                return std::nullopt;
            }
            beside.position = engine::Vec3(v[0], v[1], v[2]);
            beside.yaw = v[3];
        }
        setup.beside.push_back(std::move(beside));
    }
    if (!extras.camera.empty()) {
        const auto parts = Split(extras.camera);
        // The last default is the field of view, kept when only six numbers are given.
        float v[7] = {0, 0, 0, 0, 0, 0, 60};
        if ((parts.size() != 6 && parts.size() != 7) || !Numbers(parts, 0, v)) {
            error = "--camera: expected x,y,z,pitch,yaw,roll or x,y,z,pitch,yaw,roll,fov";
            return std::nullopt;
        }
        setup.camera = ViewCamera{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6]};
    }
    if (!extras.light.empty()) {
        const auto parts = Split(extras.light);
        ViewSun sun;
        // Exactly four parts means one colour and three numbers, which fill the three floats of
        // `euler` from its first.
        if (parts.size() != 4 || !Colour(parts[0], sun.color) ||
            !Numbers(parts, 1, &sun.euler[0])) {
            error = "--light: expected #rrggbb,pitch,yaw,roll";
            return std::nullopt;
        }
        setup.sun = sun;
    }
    if (!extras.fog.empty()) {
        const auto parts = Split(extras.fog);
        ViewFog fog;
        // With two parts Numbers writes a single float, straight into the density. Zero passes, a
        // negative value does not.
        if (parts.size() != 2 || !Colour(parts[0], fog.color) || !Numbers(parts, 1, &fog.density) ||
            fog.density < 0) {
            error = "--fog: expected #rrggbb,density";
            return std::nullopt;
        }
        setup.fog = fog;
    }
    return setup;
}

}  // namespace frontend
