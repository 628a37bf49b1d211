// Surface description of what gets drawn: the shader kind, colours, procedural pattern,
// blending, and the parameters of the water and sky shaders; parsed from "material" content.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

using Json = nlohmann::json;

enum class ShaderKind { LIT = 0, UNLIT = 1, WATER = 2, SKY = 3, PARTICLE = 4, UI = 5 };
enum class SurfacePattern {
    NONE = 0,
    STRIPES = 1,
    CHECKER = 2,
    TILES = 3,
    DOTS = 4,
    WAVES = 5,
    NOISE = 6
};
enum class BlendMode { OPAQUE = 0, ALPHA = 1, ADDITIVE = 2 };
// The mark a particle material draws on each billboard. PAPER is a flat card whose width follows
// its spin, so a turning particle reads as a piece flipping over in the air.
enum class ParticleShape { SOFT_DISC = 0, SQUARE = 1, STAR = 2, PAPER = 3 };

struct WaterParams {
    Color deepColor = Color::FromBytes(10, 70, 140);
    Color shallowColor = Color::FromBytes(60, 180, 220);
    float waveAmplitude = 0.05f;  // world units
    float waveFrequency = 1.0f;   // waves per world unit
    float waveSpeed = 1.0f;       // world units per second
    float chop = 0.0f;            // 0 smooth swell .. 1 sharp crests
    Color edgeColor = {1, 1, 1, 1};
    Vec2 flowDirection{0, 0};  // surface-local (x, z); rivers
    float flowSpeed = 0.0f;
};

struct SkyParams {
    Color topColor = Color::FromBytes(40, 110, 210);
    Color horizonColor = Color::FromBytes(170, 215, 240);
    Color bottomColor = Color::FromBytes(200, 225, 235);
    Vec3 sunDirection{0, 0.5f, 0.866f};  // towards the sun, unit length
    Color sunColor = {1, 0.95f, 0.8f, 1};
    float sunSize = 0.05f;  // 0..1
    bool moon = false;
    float starDensity = 0.0f;  // 0..1
    float cloudiness = 0.0f;   // 0..1
    float haze = 0.0f;         // 0..1
};

struct Material {
    ShaderKind shader = ShaderKind::LIT;
    Color color;  // alpha is the opacity for blended materials
    SurfacePattern pattern = SurfacePattern::NONE;
    Color patternColor = {0, 0, 0, 1};
    float patternScale = 1.0f;  // repeats per world unit
    Color emission = {0, 0, 0, 1};
    BlendMode blend = BlendMode::OPAQUE;
    bool doubleSided = false;
    WaterParams water;
    SkyParams sky;
    // Particle materials only. The edge is a darker rim (0 none .. 1 near black at the border) so
    // light spray still reads over white tiles and pale sky.
    ParticleShape particleShape = ParticleShape::SOFT_DISC;
    float particleEdge = 0.0f;

    bool IsTransparent() const { return blend != BlendMode::OPAQUE; }
};

std::string_view ShaderKindName(ShaderKind kind);
std::string_view SurfacePatternName(SurfacePattern pattern);
std::string_view BlendModeName(BlendMode blend);

// A material from a content document ({"kind": "material", ...}). On a fault returns null and
// sets `error` to "<JSON path>: <what is wrong>", e.g. "/water/waveSpeed: expected a number".
std::shared_ptr<const Material> ParseMaterial(const Json& doc, std::string& error);

// Plain white lit material: what a renderer draws when an object names none (or a missing one).
const std::shared_ptr<const Material>& DefaultMaterial();

// How components turn a material path into a material: the process asset database, unless a
// loader is set here (null puts the database back). Returns null for a path that names no
// material.
using MaterialLoader = std::function<std::shared_ptr<const Material>(const std::string& path)>;
void SetMaterialLoader(MaterialLoader loader);
// Null when the path names no material.
std::shared_ptr<const Material> LoadMaterial(const std::string& path);

}  // namespace engine
