// A procedural sprite asset: a shape drawn by the renderer, optionally nine-sliced.
//
//   { "kind": "sprite", "shape": "roundedRect", "size": [200, 80], "cornerRadius": 24,
//     "border": [30, 30, 30, 30] }
//
// shape: "rect" (default) | "roundedRect" (cornerRadius) | "circle" | "ring" (thickness) |
// "vector" (parts: see vector_shape.h);
// size: natural size in sprite units (default [100, 100]); border: nine-slice insets
// [left, bottom, right, top] in sprite units, drawn one canvas unit per sprite unit by a sliced
// image; image: a picture file path, kept for a later renderer. Other members are errors.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/sprite/vector_shape.h"

namespace engine {

using Json = nlohmann::json;

enum class SpriteShape { RECT, ROUNDED_RECT, CIRCLE, RING, VECTOR };

struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

struct Sprite {
    SpriteShape shape = SpriteShape::RECT;
    Vec2 size{100.0f, 100.0f};
    float cornerRadius = 0.0f;  // ROUNDED_RECT; at most half the shorter side
    float thickness = 0.0f;     // RING: width of the band inwards from the outline
    std::shared_ptr<const VectorShape> vector;  // VECTOR only
    SpriteBorder border;
    std::string image;  // may be empty

    float Aspect() const { return size.x / size.y; }  // size is positive once parsed
};

// Null with `error` naming the JSON path of the fault ("/border/2: expected a number").
std::shared_ptr<const Sprite> ParseSprite(const Json& doc, std::string& error);

}  // namespace engine
