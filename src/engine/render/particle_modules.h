// The value shapes a particle system is configured with: random ranges, bursts and the curves
// that change a particle over its life. Each has its JSON form for templates.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"

namespace engine {

// A value picked uniformly between min and max; in JSON a number or [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

struct CurveKey {
    float time = 0.0f;  // 0 birth .. 1 death
    float value = 1.0f;
};

// Factor on the start size over a particle's life: linear from `start` to `end`, or through
// `keys` (sorted by time) when there are any.
struct SizeOverLifetime {
    float start = 1.0f;
    float end = 1.0f;
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
};

// A colour (alpha included) at a point of a particle's life; multiplies the start colour.
struct GradientKey {
    float time = 0.0f;
    Color color;
};

// Piecewise linear through keys sorted by time, held flat past the ends; white when empty.
Color EvaluateGradient(std::span<const GradientKey> keys, float t);

template <>
struct FieldCodec<FloatRange> {
    static constexpr const char* TYPE = "range";
    static Json Save(const FloatRange& r, const FieldSaveContext&);
    static bool Load(FloatRange& r, const Json& j, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<ParticleBurst> {
    static constexpr const char* TYPE = "burst";
    static Json Save(const ParticleBurst& b, const FieldSaveContext& ctx);
    static bool Load(ParticleBurst& b, const Json& j, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<CurveKey> {
    static constexpr const char* TYPE = "curveKey";
    static Json Save(const CurveKey& k, const FieldSaveContext& ctx);
    static bool Load(CurveKey& k, const Json& j, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<SizeOverLifetime> {
    static constexpr const char* TYPE = "sizeOverLifetime";
    static Json Save(const SizeOverLifetime& s, const FieldSaveContext& ctx);
    static bool Load(SizeOverLifetime& s, const Json& j, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<GradientKey> {
    static constexpr const char* TYPE = "gradientKey";
    static Json Save(const GradientKey& k, const FieldSaveContext& ctx);
    static bool Load(GradientKey& k, const Json& j, FieldLoadContext& ctx);
};

}  // namespace engine
