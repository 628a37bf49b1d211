// Reads procedural sprite assets.
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {

namespace {

constexpr std::array<std::string_view, 7> MEMBERS = {"kind",      "shape",  "size", "cornerRadius",
                                                     "thickness", "border", "image"};

struct ShapeName {
    std::string_view name;
    SpriteShape shape;
};
constexpr std::array<ShapeName, 4> SHAPES = {{{"rect", SpriteShape::RECT},
                                              {"roundedRect", SpriteShape::ROUNDED_RECT},
                                              {"circle", SpriteShape::CIRCLE},
                                              {"ring", SpriteShape::RING}}};

bool Fail(std::string& error, const std::string& path, const std::string& what) {
    error = path + ": " + what;
    return false;
}

// A number of at least `lowest`, or above it when `strict`.
bool ReadNumber(const Json& j, const std::string& path, float lowest, bool strict, float& out,
                std::string& error) {
    if (!j.is_number()) return Fail(error, path, "expected a number");
    const float v = j.get<float>();
    if (strict ? v <= lowest : v < lowest)
        return Fail(error, path,
                    strict ? "expected a positive number" : "expected a number of at least 0");
    out = v;
    return true;
}

bool ReadNumbers(const Json& j, const std::string& path, int count, float lowest, bool strict,
                 float* out, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        return Fail(error, path, "expected a list of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i)
        if (!ReadNumber(j[i], path + "/" + std::to_string(i), lowest, strict, out[i], error))
            return false;
    return true;
}

bool ReadSprite(const Json& doc, Sprite& s, std::string& error) {
    if (!doc.is_object()) return Fail(error, "/", "expected a JSON object");
    for (const auto& [key, value] : doc.items())
        if (std::find(MEMBERS.begin(), MEMBERS.end(), key) == MEMBERS.end())
            return Fail(error, "/" + key, "unknown member of a sprite");

    const auto kind = doc.find("kind");
    if (kind == doc.end() || !kind->is_string() || kind->get<std::string>() != "sprite")
        return Fail(error, "/kind", "expected \"sprite\"");

    if (const auto shape = doc.find("shape"); shape != doc.end()) {
        const auto known = shape->is_string()
                               ? std::find_if(SHAPES.begin(), SHAPES.end(),
                                              [&](const ShapeName& n) {
                                                  return n.name == shape->get<std::string>();
                                              })
                               : SHAPES.end();
        if (known == SHAPES.end())
            return Fail(error, "/shape",
                        "expected \"rect\", \"roundedRect\", \"circle\" or \"ring\"");
        s.shape = known->shape;
    }

    if (const auto size = doc.find("size"); size != doc.end())
        if (!ReadNumbers(*size, "/size", 2, 0.0f, true, &s.size[0], error)) return false;
    const float halfShorter = std::min(s.size.x, s.size.y) * 0.5f;

    if (const auto radius = doc.find("cornerRadius"); radius != doc.end()) {
        if (s.shape != SpriteShape::ROUNDED_RECT)
            return Fail(error, "/cornerRadius", "only a roundedRect has a corner radius");
        if (!ReadNumber(*radius, "/cornerRadius", 0.0f, false, s.cornerRadius, error)) return false;
        if (s.cornerRadius > halfShorter)
            return Fail(error, "/cornerRadius", "more than half the shorter side");
    }

    const auto thickness = doc.find("thickness");
    if (thickness != doc.end() && s.shape != SpriteShape::RING)
        return Fail(error, "/thickness", "only a ring has a thickness");
    if (s.shape == SpriteShape::RING) {
        if (thickness == doc.end()) return Fail(error, "/thickness", "a ring needs a thickness");
        if (!ReadNumber(*thickness, "/thickness", 0.0f, true, s.thickness, error)) return false;
        if (s.thickness > halfShorter)
            return Fail(error, "/thickness", "more than half the shorter side");
    }

    if (const auto border = doc.find("border"); border != doc.end()) {
        float b[4];
        if (!ReadNumbers(*border, "/border", 4, 0.0f, false, b, error)) return false;
        s.border = {b[0], b[1], b[2], b[3]};
        if (s.border.left + s.border.right > s.size.x)
            return Fail(error, "/border", "left and right together are wider than the sprite");
        if (s.border.bottom + s.border.top > s.size.y)
            return Fail(error, "/border", "bottom and top together are taller than the sprite");
    }

    if (const auto image = doc.find("image"); image != doc.end()) {
        if (!image->is_string()) return Fail(error, "/image", "expected a file path text");
        s.image = image->get<std::string>();
    }
    return true;
}

}  // namespace

std::shared_ptr<const Sprite> ParseSprite(const Json& doc, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    if (!ReadSprite(doc, *sprite, error)) return nullptr;
    error.clear();
    return sprite;
}

}  // namespace engine
