// Curve evaluation and the JSON forms of the particle settings.
#include "engine/render/particle_modules.h"

#include <algorithm>

#include "engine/render/struct_fields.h"

namespace engine {

namespace {

// Evaluates the size and colour curves of a particle's life and turns the settings structs to and
// from JSON. Each struct has one field table, built on first use and kept in a function-local
// static, and its codec's Save and Load both go through that table, so the two directions agree on
// names and checks. FloatRange has no table: its codec picks between two JSON forms by hand. The
// curve functions expect keys already sorted by time.
std::string CheckUnitTime(float time) {
    return time < 0 || time > 1 ? "time: expected 0 to 1" : "";
}

const StructFields<ParticleBurst>& BurstFields() {
    static const StructFields<ParticleBurst> f = [] {
        StructFields<ParticleBurst> s;
        s.Add("time", &ParticleBurst::time)
            .Add("count", &ParticleBurst::count)
            .Check([](const ParticleBurst& b) -> std::string {
                // There is no upper limit here because a burst does not know the cycle it belongs
                // to; one timed at or past the cycle's end does not fire.
                if (b.time < 0) return "time: expected 0 or more";
                if (b.count < 0) return "count: expected 0 or more";
                return "";
            });
        return s;
    }();
    return f;
}

const StructFields<CurveKey>& CurveKeyFields() {
    static const StructFields<CurveKey> f = [] {
        StructFields<CurveKey> s;
        s.Add("time", &CurveKey::time).Add("value", &CurveKey::value).Check([](const CurveKey& k) {
            return CheckUnitTime(k.time);
        });
        return s;
    }();
    return f;
}

const StructFields<SizeOverLifetime>& SizeFields() {
    static const StructFields<SizeOverLifetime> f = [] {
        StructFields<SizeOverLifetime> s;
        s.Add("start", &SizeOverLifetime::start)
            .Add("end", &SizeOverLifetime::end)
            .Add("keys", &SizeOverLifetime::keys);
        return s;
    }();
    return f;
}

const StructFields<GradientKey>& GradientKeyFields() {
    static const StructFields<GradientKey> f = [] {
        StructFields<GradientKey> s;
        s.Add("time", &GradientKey::time)
            .Add("color", &GradientKey::color)
            .Check([](const GradientKey& k) { return CheckUnitTime(k.time); });
        return s;
    }();
    return f;
}

}  // namespace

float SizeOverLifetime::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Without keys, start 1 and end 0 give 0.75 at t = 0.25.
    if (keys.empty()) return start + (end - start) * t;
    // Past this return t is later than the first key, so the loop can begin with the pair 0 and 1.
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        // The first key at or after t closes the segment: keys (0, 1) and (0.5, 3) give 2 at t =
        // 0.25. Two keys at the same time make a step: that time itself takes the earlier key's
        // value, anything later starts from the second.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

Color EvaluateGradient(std::span<const GradientKey> keys, float t) {
    if (keys.empty()) return {};
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        // Same search as SizeOverLifetime::Evaluate; with keys at 0.2 and 0.6, t = 0.3 mixes in a
        // quarter of the second colour.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

Json FieldCodec<FloatRange>::Save(const FloatRange& r, const FieldSaveContext&) {
    // A range with equal ends is written as a bare number, which Load turns back into two equal
    // ends.
    return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max});
}

bool FieldCodec<FloatRange>::Load(FloatRange& r, const Json& j, FieldLoadContext& ctx) {
    if (j.is_number()) {
        r = FloatRange(j.get<float>());
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        r = FloatRange(j[0].get<float>(), j[1].get<float>());
        // Equal ends pass, [3, 1] does not. The comma reports the error first and then makes false
        // the returned value.
        if (r.max < r.min) return ctx.Error("expected [min, max] with min <= max"), false;
        return true;
    }
    return ctx.Error("expected a number or [min, max]"), false;
}

Json FieldCodec<ParticleBurst>::Save(const ParticleBurst& b, const FieldSaveContext& ctx) {
    return BurstFields().Save(b, ctx);
}
bool FieldCodec<ParticleBurst>::Load(ParticleBurst& b, const Json& j, FieldLoadContext& ctx) {
    return BurstFields().Load(b, j, ctx);
}
Json FieldCodec<CurveKey>::Save(const CurveKey& k, const FieldSaveContext& ctx) {
    return CurveKeyFields().Save(k, ctx);
}
bool FieldCodec<CurveKey>::Load(CurveKey& k, const Json& j, FieldLoadContext& ctx) {
    return CurveKeyFields().Load(k, j, ctx);
}
Json FieldCodec<SizeOverLifetime>::Save(const SizeOverLifetime& s, const FieldSaveContext& ctx) {
    return SizeFields().Save(s, ctx);
}
bool FieldCodec<SizeOverLifetime>::Load(SizeOverLifetime& s, const Json& j, FieldLoadContext& ctx) {
    return SizeFields().Load(s, j, ctx);
}
Json FieldCodec<GradientKey>::Save(const GradientKey& k, const FieldSaveContext& ctx) {
    return GradientKeyFields().Save(k, ctx);
}
bool FieldCodec<GradientKey>::Load(GradientKey& k, const Json& j, FieldLoadContext& ctx) {
    return GradientKeyFields().Load(k, j, ctx);
}

}  // namespace engine
