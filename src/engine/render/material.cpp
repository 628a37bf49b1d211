// Material names, the content parser and the loader hook.
#include "engine/render/material.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/render/material_asset.h"
#include "engine/scene/field_codec.h"

namespace engine {

namespace {

// The order of each name table is part of the code: Name turns an index into the enum value, and
// the functions such as ShaderKindName index by that value. Reordering a table or its enum alone
// would change what content means.
constexpr std::array<std::string_view, 6> SHADER_NAMES = {"lit", "unlit",    "water",
                                                          "sky", "particle", "ui"};
constexpr std::array<std::string_view, 7> PATTERN_NAMES = {"none", "stripes", "checker", "tiles",
                                                           "dots", "waves",   "noise"};
constexpr std::array<std::string_view, 3> BLEND_NAMES = {"opaque", "alpha", "additive"};
constexpr std::array<std::string_view, 4> PARTICLE_SHAPE_NAMES = {"disc", "square", "star",
                                                                  "paper"};

// Reads one JSON object member by member; the first fault wins and names its JSON path.
class ObjectReader {
public:
    using Handler = std::function<bool(const Json& value, const std::string& path)>;

    // The error string is held by reference, so several readers can report into the same one.
    // Handlers made by this reader capture its address, so it must stay in place and outlive them.
    ObjectReader(std::string path, std::string& error) : path_(std::move(path)), error_(error) {}

    ObjectReader& On(std::string name, Handler handler) {
        handlers_.emplace_back(std::move(name), std::move(handler));
        return *this;
    }

    // Members are handled in the order the JSON object yields them, and reading stops at the first
    // failure. Values stored before that point stay stored, so the caller has to discard the
    // target when this returns false.
    bool Read(const Json& object) {
        if (!object.is_object()) return Fail(path_.empty() ? "/" : path_, "expected an object");
        for (const auto& [key, value] : object.items()) {
            const std::string memberPath = path_ + "/" + key;
            const Handler* handler = nullptr;
            for (const auto& [name, h] : handlers_)
                if (name == key) handler = &h;
            // Unknown members are errors rather than being skipped, so a misspelled name in the
            // content is reported with its path.
            if (!handler) return Fail(memberPath, "unknown member");
            if (!(*handler)(value, memberPath)) return false;
        }
        return true;
    }

    // The result is false in every case, so a handler can record a fault and leave in one return
    // statement.
    bool Fail(const std::string& path, const std::string& message) {
        error_ = path + ": " + message;
        return false;
    }

    // Handlers for the value shapes materials use.
    Handler Number(float& out, float min = -1e30f, float max = 1e30f) {
        // The target is captured by reference and written only after the checks pass, so it must
        // still exist when Read runs.
        return [this, &out, min, max](const Json& j, const std::string& path) {
            if (!j.is_number()) return Fail(path, "expected a number");
            const float v = j.get<float>();
            // The finite test is separate because NaN compares false against both limits and would
            // otherwise pass.
            if (!std::isfinite(v) || v < min || v > max)
                return Fail(path, "expected a number from " + Text(min) + " to " + Text(max));
            out = v;
            return true;
        };
    }
    Handler Positive(float& out) {
        return [this, &out](const Json& j, const std::string& path) {
            if (!j.is_number()) return Fail(path, "expected a number");
            const float v = j.get<float>();
            // Zero is refused here, which Number with a minimum of 0 would accept.
            if (!std::isfinite(v) || v <= 0) return Fail(path, "expected a number above 0");
            out = v;
            return true;
        };
    }
    Handler Bool(bool& out) {
        return [this, &out](const Json& j, const std::string& path) {
            if (!j.is_boolean()) return Fail(path, "expected true or false");
            out = j.get<bool>();
            return true;
        };
    }
    Handler ColorValue(Color& out) {
        return [this, &out](const Json& j, const std::string& path) {
            // The color codec reports faults through a load context. This local one keeps the
            // message so it can be joined to the JSON path, and ignores object references.
            struct Context : FieldLoadContext {
                std::string message;
                void ResolveObjectLater(std::string, std::function<void(GameObject*)>) override {}
                void Error(const std::string& m) override { message = m; }
            } ctx;
            if (!FieldCodec<Color>::Load(out, j, ctx)) return Fail(path, ctx.message);
            return true;
        };
    }
    template <glm::length_t N>
    Handler Vector(glm::vec<N, float, glm::defaultp>& out) {
        return [this, &out](const Json& j, const std::string& path) {
            const std::string expected = "expected a list of " + std::to_string(N) + " numbers";
            if (!j.is_array() || j.size() != N) return Fail(path, expected);
            // Components are stored as they are read, so a list with a bad third entry has already
            // changed the first two.
            for (glm::length_t i = 0; i < N; ++i) {
                if (!j[i].is_number()) return Fail(path, expected);
                out[i] = j[i].get<float>();
            }
            return true;
        };
    }
    template <class E, size_t N>
    Handler Name(E& out, const std::array<std::string_view, N>& names) {
        // The table is captured by reference too, so it must outlive the handler; the constant
        // tables above do.
        return [this, &out, &names](const Json& j, const std::string& path) {
            std::string list;
            for (std::string_view n : names)
                list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
            if (!j.is_string()) return Fail(path, "expected one of " + list);
            const std::string s = j.get<std::string>();
            // The position of the match becomes the enum value: "water" is at index 2 of
            // SHADER_NAMES, so it gives the ShaderKind whose value is 2. The comparison is
            // case-sensitive.
            for (size_t i = 0; i < N; ++i)
                if (names[i] == s) return out = static_cast<E>(i), true;
            return Fail(path, "\"" + s + "\" is not one of " + list);
        };
    }

private:
    static std::string Text(float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }

    std::string path_;
    std::string& error_;
    std::vector<std::pair<std::string, Handler>> handlers_;
};

MaterialLoader& Loader() {
    // Created on the first call, so a loader can be set even during another file's static
    // initialization.
    static MaterialLoader loader;
    return loader;
}

}  // namespace

std::string_view ShaderKindName(ShaderKind kind) {
    // A value outside the table makes at() throw std::out_of_range instead of reading past the
    // end.
    return SHADER_NAMES.at(static_cast<size_t>(kind));
}
std::string_view SurfacePatternName(SurfacePattern pattern) {
    return PATTERN_NAMES.at(static_cast<size_t>(pattern));
}
std::string_view BlendModeName(BlendMode blend) {
    return BLEND_NAMES.at(static_cast<size_t>(blend));
}

// Fills a default Material through three readers that share one error string; root passes the
// water and sky objects on to their own readers. Rules that span members run after the whole
// document is read. On failure the half-filled material is dropped and null is returned with the
// error set; on success the error is empty.
std::shared_ptr<const Material> ParseMaterial(const Json& doc, std::string& error) {
    error.clear();
    auto material = std::make_shared<Material>();
    Material& m = *material;
    // A member may be read before "shader" is, so these only note what was present and the match
    // with the shader is checked at the end.
    bool sawKind = false, sawBlend = false, sawWater = false, sawSky = false;
    std::string particlePath;  // the first particle-only member, if any
    // Wraps a handler so that it also notes the member's path. The path is noted before the value
    // is read, and only the first one is kept for the later error.
    auto particleField = [&particlePath](auto read) {
        return [&particlePath, read](const Json& j, const std::string& path) {
            if (particlePath.empty()) particlePath = path;
            return read(j, path);
        };
    };

    // The prefix makes nested faults carry their full path: a chop of 2 is reported as
    // "/water/chop: expected a number from 0 to 1".
    ObjectReader water("/water", error);
    water.On("deepColor", water.ColorValue(m.water.deepColor))
        .On("shallowColor", water.ColorValue(m.water.shallowColor))
        .On("waveAmplitude", water.Number(m.water.waveAmplitude, 0))
        .On("waveFrequency", water.Number(m.water.waveFrequency, 0))
        .On("waveSpeed", water.Number(m.water.waveSpeed))
        .On("chop", water.Number(m.water.chop, 0, 1))
        .On("edgeColor", water.ColorValue(m.water.edgeColor))
        .On("flowDirection", water.Vector(m.water.flowDirection))
        .On("flowSpeed", water.Number(m.water.flowSpeed));

    ObjectReader sky("/sky", error);
    sky.On("topColor", sky.ColorValue(m.sky.topColor))
        .On("horizonColor", sky.ColorValue(m.sky.horizonColor))
        .On("bottomColor", sky.ColorValue(m.sky.bottomColor))
        .On("sunDirection",
            [&](const Json& j, const std::string& path) {
                if (!sky.Vector(m.sky.sunDirection)(j, path)) return false;
                // Normalizing a zero vector would divide by zero, so very short ones are refused
                // first. A valid (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8).
                if (glm::length(m.sky.sunDirection) < 1e-6f)
                    return sky.Fail(path, "expected a direction, not (0, 0, 0)");
                m.sky.sunDirection = glm::normalize(m.sky.sunDirection);
                return true;
            })
        .On("sunColor", sky.ColorValue(m.sky.sunColor))
        .On("sunSize", sky.Number(m.sky.sunSize, 0, 1))
        .On("moon", sky.Bool(m.sky.moon))
        .On("starDensity", sky.Number(m.sky.starDensity, 0, 1))
        .On("cloudiness", sky.Number(m.sky.cloudiness, 0, 1))
        .On("haze", sky.Number(m.sky.haze, 0, 1));

    // The empty prefix gives top-level members paths such as "/shader"; a fault in the document
    // itself is reported at "/".
    ObjectReader root("", error);
    root.On("kind",
            [&](const Json& j, const std::string& path) {
                if (!j.is_string() || j.get<std::string>() != "material")
                    return root.Fail(path, "expected \"material\"");
                // Sets the flag and reports success in one step.
                return sawKind = true;
            })
        .On("shader", root.Name(m.shader, SHADER_NAMES))
        .On("color", root.ColorValue(m.color))
        .On("pattern", root.Name(m.pattern, PATTERN_NAMES))
        .On("patternColor", root.ColorValue(m.patternColor))
        .On("patternScale", root.Positive(m.patternScale))
        .On("emission", root.ColorValue(m.emission))
        .On("blend",
            [&](const Json& j, const std::string& path) {
                // Noted so that an explicit "opaque" on a particle or UI material is not replaced
                // by the alpha default below.
                sawBlend = true;
                return root.Name(m.blend, BLEND_NAMES)(j, path);
            })
        .On("doubleSided", root.Bool(m.doubleSided))
        .On("particleShape", particleField(root.Name(m.particleShape, PARTICLE_SHAPE_NAMES)))
        .On("particleEdge", particleField(root.Number(m.particleEdge, 0, 1)))
        .On("water", [&](const Json& j, const std::string&) { return sawWater = water.Read(j); })
        .On("sky", [&](const Json& j, const std::string&) { return sawSky = sky.Read(j); });

    if (!root.Read(doc)) return nullptr;
    // The comma runs Fail for its message and then yields the null pointer to return.
    if (!sawKind) return root.Fail("/kind", "missing (expected \"material\")"), nullptr;
    // The shader compared here is the default one when the content names none, so a water section
    // needs "shader" to agree with it.
    if (sawWater && m.shader != ShaderKind::WATER)
        return root.Fail("/water", "only for shader \"water\""), nullptr;
    if (sawSky && m.shader != ShaderKind::SKY)
        return root.Fail("/sky", "only for shader \"sky\""), nullptr;
    if (!particlePath.empty() && m.shader != ShaderKind::PARTICLE)
        return root.Fail(particlePath, "only for shader \"particle\""), nullptr;
    // Particles and UI are see-through unless the content says otherwise.
    if (!sawBlend && (m.shader == ShaderKind::PARTICLE || m.shader == ShaderKind::UI))
        m.blend = BlendMode::ALPHA;
    return material;
}

const std::shared_ptr<const Material>& DefaultMaterial() {
    // Built once, on first use; all callers share this one immutable instance.
    static const std::shared_ptr<const Material> material = std::make_shared<const Material>();
    return material;
}

void SetMaterialLoader(MaterialLoader loader) { Loader() = std::move(loader); }

std::shared_ptr<const Material> LoadMaterial(const std::string& path) {
    // An empty loader selects LoadMaterialAsset, so passing an empty function to SetMaterialLoader
    // restores the standard path.
    return Loader() ? Loader()(path) : LoadMaterialAsset(path);
}

}  // namespace engine
