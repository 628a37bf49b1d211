// Keyframed motion of an object's parts, sampled at a time in seconds: local position, rotation
// and scale of named descendants, and of UI elements their rect's place and size, a canvas
// group's alpha and a graphic's colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

using Json = nlohmann::json;

enum class CurveProperty {
    POSITION,           // transform, local, [x, y, z]
    ROTATION,           // transform, local Euler degrees [x, y, z]
    SCALE,              // transform, local, [x, y, z]
    ANCHORED_POSITION,  // RectLayout, [x, y] canvas units
    SIZE_DELTA,         // RectLayout, [x, y] canvas units
    ALPHA,              // CanvasGroup, a number
    COLOR,              // the Image on the object, else its Text: [r, g, b] or [r, g, b, a]
};

enum class CurveInterpolation {
    LINEAR,  // straight between keys (rotations: shortest arc)
    SMOOTH,  // cubic Hermite; inner tangents from the neighbouring keys, flat at the ends
    // Each segment eases out of its key and into the next (flat tangents at every key): a
    // value held between two keys stays still and a move never overshoots the key it ends on,
    // which SMOOTH does next to a hold.
    EASE,
};

// The name assets use ("position", "anchoredPosition", "color", ...).
const char* CurvePropertyName(CurveProperty property);
// How many numbers one key value of the property holds (1 to 4).
int CurvePropertyWidth(CurveProperty property);

// One animated property of one descendant.
class AnimationCurve {
public:
    // Keys must come with strictly increasing times. Rotation values are Euler degrees; a
    // value narrower than four numbers uses its first CurvePropertyWidth components.
    AnimationCurve(std::string path, CurveProperty property, CurveInterpolation interpolation,
                   std::vector<float> times, std::vector<Vec4> values);
    AnimationCurve(std::string path, CurveProperty property, CurveInterpolation interpolation,
                   std::vector<float> times, const std::vector<Vec3>& values);

    const std::string& Path() const { return path_; }
    CurveProperty Property() const { return property_; }
    CurveInterpolation Interpolation() const { return interpolation_; }
    const std::vector<float>& Times() const { return times_; }

    // Any property but rotation at `time` seconds; before the first / after the last key the
    // end values. Components past the property's width read 0.
    Vec4 SampleValue(float time) const;
    // The first three components of SampleValue (position, scale).
    Vec3 SampleVector(float time) const { return Vec3(SampleValue(time)); }
    // Rotation at `time` seconds, always along the shorter arc between neighbouring keys.
    Quat SampleRotation(float time) const;

    // Slot of (path, property) in the owning controller's binding table; -1 while unset.
    int binding = -1;

private:
    // Key segment holding `time` and the fraction through it; false when clamped to `key`.
    bool Locate(float time, size_t& key, float& fraction) const;

    std::string path_;
    CurveProperty property_;
    CurveInterpolation interpolation_;
    std::vector<float> times_;
    std::vector<Vec4> values_;          // every property but rotation
    std::vector<Quat> rotations_;       // rotation keys, each in the hemisphere of the one before
    std::vector<Vec4> vectorTangents_;  // smooth curves only (per second)
    std::vector<Vec4> rotationTangents_;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, above 0
    bool loop = false;    // the default for states that play this clip
    std::vector<AnimationCurve> curves;
};

// Reads a clip object ({"length", "loop", "curves"}). `jsonPath` is where `doc` sits in its
// file; on failure `error` names the JSON path of the fault and false is returned.
bool ParseAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip,
                        std::string& error);

namespace detail {
// As ParseAnimationClip, but throws asset_json::Fault (for readers that embed clips).
void ReadAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip);
}  // namespace detail

}  // namespace engine
