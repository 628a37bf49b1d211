// Reads procedural sprite assets.
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/sprite/sprite_json.h"

namespace engine {

namespace {

using sprite_json::Fail;
using sprite_json::ReadNumber;
using sprite_json::ReadNumbers;

// Checked before anything is read, so a misspelled member is an error and not a silent default.
constexpr std::array<std::string_view, 8> MEMBERS = {"kind",      "shape", "size",   "cornerRadius",
                                                     "thickness", "parts", "border", "image"};

struct ShapeName {
    std::string_view name;
    SpriteShape shape;
};
constexpr std::array<ShapeName, 5> SHAPES = {{{"rect", SpriteShape::RECT},
                                              {"roundedRect", SpriteShape::ROUNDED_RECT},
                                              {"circle", SpriteShape::CIRCLE},
                                              {"ring", SpriteShape::RING},
                                              {"vector", SpriteShape::VECTOR}}};

// Fills a sprite that already holds its defaults, so absent optional members keep them. Shape and
// size are read first because the later members are checked against them. On failure the sprite
// may be half filled.
bool ReadSprite(const Json& doc, Sprite& s, std::string& error) {
    if (!doc.is_object()) return Fail(error, "/", "expected a JSON object");
    for (const auto& [key, value] : doc.items())
        if (std::find(MEMBERS.begin(), MEMBERS.end(), key) == MEMBERS.end())
            return Fail(error, "/" + key, "unknown member of a sprite");

    const auto kind = doc.find("kind");
    if (kind == doc.end() || !kind->is_string() || kind->get<std::string>() != "sprite")
        return Fail(error, "/kind", "expected \"sprite\"");

    if (const auto shape = doc.find("shape"); shape != doc.end()) {
        // A shape that is not text ends up at end() too, so it gets the same error as an unknown
        // name.
        const auto known = shape->is_string()
                               ? std::find_if(SHAPES.begin(), SHAPES.end(),
                                              [&](const ShapeName& n) {
                                                  return n.name == shape->get<std::string>();
                                              })
                               : SHAPES.end();
        if (known == SHAPES.end())
            return Fail(error, "/shape",
                        "expected \"rect\", \"roundedRect\", \"circle\", \"ring\" or \"vector\"");
        s.shape = known->shape;
    }

    // Strict, so both sides are above zero; Aspect() divides by the height.
    if (const auto size = doc.find("size"); size != doc.end())
        if (!ReadNumbers(*size, "/size", 2, 0.0f, true, &s.size[0], error)) return false;
    // Taken after the size is known: [200, 80] gives 40, and an absent size gives 50 from the
    // default.
    const float halfShorter = std::min(s.size.x, s.size.y) * 0.5f;

    if (const auto radius = doc.find("cornerRadius"); radius != doc.end()) {
        if (s.shape != SpriteShape::ROUNDED_RECT)
            return Fail(error, "/cornerRadius", "only a roundedRect has a corner radius");
        if (!ReadNumber(*radius, "/cornerRadius", 0.0f, false, s.cornerRadius, error)) return false;
        // Exactly half is allowed: with [200, 80] a radius of 40 passes and 41 fails.
        if (s.cornerRadius > halfShorter)
            return Fail(error, "/cornerRadius", "more than half the shorter side");
    }

    const auto thickness = doc.find("thickness");
    if (thickness != doc.end() && s.shape != SpriteShape::RING)
        return Fail(error, "/thickness", "only a ring has a thickness");
    // A ring has no usable default thickness, so the member is required here, while on other
    // shapes its presence is an error.
    if (s.shape == SpriteShape::RING) {
        if (thickness == doc.end()) return Fail(error, "/thickness", "a ring needs a thickness");
        if (!ReadNumber(*thickness, "/thickness", 0.0f, true, s.thickness, error)) return false;
        if (s.thickness > halfShorter)
            return Fail(error, "/thickness", "more than half the shorter side");
    }

    const auto parts = doc.find("parts");
    if (parts != doc.end() && s.shape != SpriteShape::VECTOR)
        return Fail(error, "/parts", "only a vector sprite has parts");
    if (s.shape == SpriteShape::VECTOR) {
        if (parts == doc.end()) return Fail(error, "/parts", "a vector sprite needs parts");
        // The path is a prefix for the parser's own errors, such as "/parts/0/circle/2", so the
        // message needs no change here.
        s.vector = ParseVectorShape(*parts, "/parts", error);
        if (!s.vector) return false;
    }

    if (const auto border = doc.find("border"); border != doc.end()) {
        float b[4];
        if (!ReadNumbers(*border, "/border", 4, 0.0f, false, b, error)) return false;
        // The list order is the field order: left, bottom, right, top.
        s.border = {b[0], b[1], b[2], b[3]};
        // Insets may meet but not overlap: [30, 30, 30, 30] takes 60 each way, which fits 200 by
        // 80 but not 200 by 50.
        if (s.border.left + s.border.right > s.size.x)
            return Fail(error, "/border", "left and right together are wider than the sprite");
        if (s.border.bottom + s.border.top > s.size.y)
            return Fail(error, "/border", "bottom and top together are taller than the sprite");
    }

    if (const auto image = doc.find("image"); image != doc.end()) {
        // Only the type is checked; the file is not opened here.
        if (!image->is_string()) return Fail(error, "/image", "expected a file path text");
        s.image = image->get<std::string>();
    }
    return true;
}

}  // namespace

std::shared_ptr<const Sprite> ParseSprite(const Json& doc, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    // The half-read sprite is dropped and the error keeps its message.
    if (!ReadSprite(doc, *sprite, error)) return nullptr;
    // Clears text left in the caller's string by an earlier failure.
    error.clear();
    return sprite;
}

}  // namespace engine
