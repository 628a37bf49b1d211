// Curve sampling and the clip reader.
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/anim/asset_json.h"

namespace engine {

namespace {

// Turns clip JSON into keyframe curves and samples them at a time in seconds. ReadAnimationClip
// checks the document and hands each curve's keys to the AnimationCurve constructor, which
// prepares what sampling needs: quaternions for rotations, and tangents for smooth and ease
// curves. The sample methods share Locate to find the key segment, then interpolate linearly or
// with Hermite. Rotations pass through Vec4 so that the same Hermite and tangent code serves them
// too.
Vec4 AsVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
// Must mirror AsVec4: the vector holds x, y, z, w, while the Quat constructor takes w first.
Quat AsQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

// Cubic from p0 at s = 0 to p1 at s = 1. Tangents are per second, so span (the segment's seconds)
// scales them to the 0 to 1 range of s. With flat tangents, s = 0.25 gives p1 a weight of 0.15625,
// so a move from 0 to 10 is at 1.5625.
template <class V>
V Hermite(const V& p0, const V& m0, const V& p1, const V& m1, float span, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * span * m0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * span * m1;
}

// Tangents (per second) that make the curve pass smoothly through inner keys. The ends are
// flat so a two-key curve eases in and out, and a loop whose first and last keys match
// joins without a kink.
template <class V>
std::vector<V> AutoTangents(const std::vector<float>& times, const std::vector<V>& values) {
    std::vector<V> out(values.size(), V(0.0f));
    // Each inner tangent is the slope between its two neighbours: times 0, 1, 3 with values 0, 2,
    // 6 give (6 - 0) / (3 - 0) = 2. Increasing times keep the divisor above 0. Writing i + 1 <
    // size avoids unsigned wrap-around on an empty list.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        out[i] = (values[i + 1] - values[i - 1]) / (times[i + 1] - times[i - 1]);
    return out;
}

struct PropertyInfo {
    CurveProperty property;
    const char* name;
    int width;
};

// The one source for names, widths and the list of choices in error messages. A new CurveProperty
// needs a row here, or the reader can't accept it. Rotation is 3 wide because files hold Euler
// degrees, though the curve stores quaternions.
constexpr PropertyInfo PROPERTIES[] = {
    {CurveProperty::POSITION, "position", 3},
    {CurveProperty::ROTATION, "rotation", 3},
    {CurveProperty::SCALE, "scale", 3},
    {CurveProperty::ANCHORED_POSITION, "anchoredPosition", 2},
    {CurveProperty::SIZE_DELTA, "sizeDelta", 2},
    {CurveProperty::ALPHA, "alpha", 1},
    {CurveProperty::COLOR, "color", 4},
};

const PropertyInfo* Info(CurveProperty property) {
    for (const PropertyInfo& info : PROPERTIES)
        if (info.property == property) return &info;
    return nullptr;
}

// Exact, case-sensitive match; null tells the reader the name is unknown.
const PropertyInfo* InfoNamed(std::string_view name) {
    for (const PropertyInfo& info : PROPERTIES)
        if (name == info.name) return &info;
    return nullptr;
}

std::string PropertyChoices() {
    std::string out;
    const size_t count = std::size(PROPERTIES);
    for (size_t i = 0; i < count; ++i) {
        // Puts " or " before the last name and commas before the others, ending in "alpha or
        // color".
        if (i > 0) out += i + 1 == count ? " or " : ", ";
        out += PROPERTIES[i].name;
    }
    return out;
}

// Lets the Vec3 constructor delegate to the Vec4 one; the added fourth component is 0.
std::vector<Vec4> Widen(const std::vector<Vec3>& values) {
    std::vector<Vec4> out;
    out.reserve(values.size());
    for (const Vec3& v : values) out.emplace_back(v, 0.0f);
    return out;
}

// One key value of a property `width` numbers wide. Colours may leave out alpha (opaque).
Vec4 ReadKeyValue(const Json& value, const std::string& path, CurveProperty property, int width) {
    using namespace asset_json;
    if (width == 1) return Vec4(Number(value, path), 0.0f, 0.0f, 0.0f);
    if (property == CurveProperty::COLOR) {
        if (!value.is_array() || (value.size() != 3 && value.size() != 4))
            Fail(path, "expected [r, g, b] or [r, g, b, a]");
        // Starting from ones makes a missing alpha opaque: [1, 0, 0] becomes (1, 0, 0, 1).
        Vec4 c(1.0f);
        for (size_t i = 0; i < value.size(); ++i)
            c[static_cast<int>(i)] = Number(value[i], Child(path, i));
        return c;
    }
    if (width == 2) {
        if (!value.is_array() || value.size() != 2) Fail(path, "expected [x, y]");
        // The size_t type selects the index form of Child, which elsewhere takes a key name.
        return Vec4(Number(value[0], Child(path, size_t{0})),
                    Number(value[1], Child(path, size_t{1})), 0.0f, 0.0f);
    }
    // Only the three-wide properties get here, since widths 1 and 2 and colours have returned
    // above.
    return Vec4(Vector3(value, path), 0.0f);
}

// The expected key form for error messages. Keep it in step with ReadKeyValue; for colours it
// shows the four-number form, though three are accepted too.
const char* KeyShape(CurveProperty property, int width) {
    if (property == CurveProperty::COLOR) return "[time, [r, g, b, a]]";
    if (width == 1) return "[time, value]";
    if (width == 2) return "[time, [x, y]]";
    return "[time, [x, y, z]]";
}

}  // namespace

const char* CurvePropertyName(CurveProperty property) {
    const PropertyInfo* info = Info(property);
    return info ? info->name : "?";
}

int CurvePropertyWidth(CurveProperty property) {
    const PropertyInfo* info = Info(property);
    // A property without a table row counts as using the full Vec4.
    return info ? info->width : 4;
}

AnimationCurve::AnimationCurve(std::string path, CurveProperty property,
                               CurveInterpolation interpolation, std::vector<float> times,
                               const std::vector<Vec3>& values)
    : AnimationCurve(std::move(path), property, interpolation, std::move(times), Widen(values)) {}

AnimationCurve::AnimationCurve(std::string path, CurveProperty property,
                               CurveInterpolation interpolation, std::vector<float> times,
                               std::vector<Vec4> values)
    : path_(std::move(path)),
      property_(property),
      interpolation_(interpolation),
      times_(std::move(times)),
      values_(std::move(values)) {
    // Sampling reads the first and last key without checking for an empty list. The increasing
    // order of times is not asserted here; for clips from JSON the reader enforces it.
    assert(!times_.empty() && times_.size() == values_.size());
    if (property_ == CurveProperty::ROTATION) {
        rotations_.reserve(values_.size());
        for (const Vec4& euler : values_) {
            Quat q = EulerToQuat(Vec3(euler));
            // q and -q are one rotation; keeping neighbours in one hemisphere makes every
            // segment (and the smooth tangents) follow the shorter arc.
            if (!rotations_.empty() && glm::dot(rotations_.back(), q) < 0.0f) q = -q;
            rotations_.push_back(q);
        }
        // Tangents come after the sign flips above: a neighbour left in the other hemisphere would
        // give a slope along the long way round.
        if (interpolation_ == CurveInterpolation::SMOOTH) {
            std::vector<Vec4> asVectors;
            for (const Quat& q : rotations_) asVectors.push_back(AsVec4(q));
            rotationTangents_ = AutoTangents(times_, asVectors);
        } else if (interpolation_ == CurveInterpolation::EASE) {
            rotationTangents_.assign(rotations_.size(), Vec4(0.0f));
        }
        // Rotation curves are sampled from rotations_ only, so the Euler values are dropped. This
        // is why SampleValue must not be called on them.
        values_.clear();
    } else if (interpolation_ == CurveInterpolation::SMOOTH) {
        vectorTangents_ = AutoTangents(times_, values_);
    } else if (interpolation_ == CurveInterpolation::EASE) {
        // Zero tangents let EASE share the Hermite path with SMOOTH. Linear curves get no tangents
        // at all, so sampling has to return before it indexes them.
        vectorTangents_.assign(values_.size(), Vec4(0.0f));
    }
}

bool AnimationCurve::Locate(float time, size_t& key, float& fraction) const {
    // A false return means key alone gives the value; fraction is left as it was.
    if (times_.size() == 1 || time <= times_.front()) {
        key = 0;
        return false;
    }
    if (time >= times_.back()) {
        key = times_.size() - 1;
        return false;
    }
    // upper_bound finds the first key later than time, so the one before it starts the segment.
    // With times 0, 1, 3, time 2 gives key 1 and fraction 0.5, and time 1 gives key 1 and fraction
    // 0. The clamps above keep a time on or past the last key from needing key + 1.
    key =
        static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) -
        1;
    fraction = (time - times_[key]) / (times_[key + 1] - times_[key]);
    return true;
}

Vec4 AnimationCurve::SampleValue(float time) const {
    assert(property_ != CurveProperty::ROTATION);
    size_t i = 0;
    float s = 0.0f;
    if (!Locate(time, i, s)) return values_[i];
    if (interpolation_ == CurveInterpolation::LINEAR)
        return values_[i] + (values_[i + 1] - values_[i]) * s;
    return Hermite(values_[i], vectorTangents_[i], values_[i + 1], vectorTangents_[i + 1],
                   times_[i + 1] - times_[i], s);
}

Quat AnimationCurve::SampleRotation(float time) const {
    assert(property_ == CurveProperty::ROTATION);
    size_t i = 0;
    float s = 0.0f;
    if (!Locate(time, i, s)) return rotations_[i];
    if (interpolation_ == CurveInterpolation::LINEAR)
        return glm::slerp(rotations_[i], rotations_[i + 1], s);
    const Vec4 v = Hermite(AsVec4(rotations_[i]), rotationTangents_[i], AsVec4(rotations_[i + 1]),
                           rotationTangents_[i + 1], times_[i + 1] - times_[i], s);
    // Blending the four components separately drifts off unit length, so the result is normalised
    // before it is used as a rotation.
    return glm::normalize(AsQuat(v));
}

namespace detail {

// Fills clip as it goes, so a Fault part way leaves the parts already read in place. It does not
// set clip.name.
void ReadAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip) {
    using namespace asset_json;
    ExpectObject(doc, jsonPath, {"length", "loop", "curves"});
    const Json* length = Member(doc, "length");
    if (!length) Fail(jsonPath, "missing \"length\"");
    // Length is read before the curves because key times are checked against it.
    clip.length = Number(*length, Child(jsonPath, "length"));
    if (clip.length <= 0.0f) Fail(Child(jsonPath, "length"), "expected a number above 0");
    // Without "loop", the value already in clip stays.
    if (const Json* loop = Member(doc, "loop")) clip.loop = Flag(*loop, Child(jsonPath, "loop"));

    // Clearing first keeps a reused clip from holding old curves, which would also trip the
    // duplicate check. A clip without "curves" is valid and ends up empty.
    clip.curves.clear();
    const Json* curves = Member(doc, "curves");
    if (!curves) return;
    const std::string curvesPath = Child(jsonPath, "curves");
    if (!curves->is_array()) Fail(curvesPath, "expected a list of curves");
    for (size_t c = 0; c < curves->size(); ++c) {
        const Json& curve = (*curves)[c];
        const std::string path = Child(curvesPath, c);
        ExpectObject(curve, path, {"path", "property", "interpolation", "keys"});

        const Json* target = Member(curve, "path");
        if (!target) Fail(path, "missing \"path\"");
        std::string targetPath = Text(*target, Child(path, "path"));

        const Json* propertyJson = Member(curve, "property");
        if (!propertyJson) Fail(path, "missing \"property\"");
        const std::string propertyName = Text(*propertyJson, Child(path, "property"));
        const PropertyInfo* info = InfoNamed(propertyName);
        if (!info) Fail(Child(path, "property"), "expected " + PropertyChoices());
        const CurveProperty property = info->property;

        CurveInterpolation interpolation = CurveInterpolation::LINEAR;
        if (const Json* interp = Member(curve, "interpolation")) {
            const std::string name = Text(*interp, Child(path, "interpolation"));
            if (name == "smooth")
                interpolation = CurveInterpolation::SMOOTH;
            else if (name == "ease")
                interpolation = CurveInterpolation::EASE;
            else if (name != "linear")
                Fail(Child(path, "interpolation"), "expected linear, smooth or ease");
        }

        // The same property may appear on different paths, and one path may have several
        // properties, but a pair may occur only once.
        for (const AnimationCurve& earlier : clip.curves)
            if (earlier.Path() == targetPath && earlier.Property() == property)
                Fail(path,
                     std::string("a second ") + propertyName + " curve for " + Quoted(targetPath));

        const Json* keys = Member(curve, "keys");
        const std::string keysPath = Child(path, "keys");
        if (!keys) Fail(path, "missing \"keys\"");
        // At least one key is required, as the AnimationCurve constructor asserts.
        if (!keys->is_array() || keys->empty())
            Fail(keysPath,
                 std::string("expected a list of ") + KeyShape(property, info->width) + " keys");
        std::vector<float> times;
        std::vector<Vec4> values;
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& key = (*keys)[k];
            const std::string keyPath = Child(keysPath, k);
            if (!key.is_array() || key.size() != 2)
                Fail(keyPath, std::string("expected ") + KeyShape(property, info->width));
            const std::string timePath = Child(keyPath, size_t{0});
            const float t = Number(key[0], timePath);
            // Both ends are allowed, so a clip of length 2 can have keys at exactly 0 and 2.
            if (t < 0.0f || t > clip.length)
                Fail(timePath, "key time outside the clip (0 to its length)");
            // Equal times fail too: 0, 0.5, 0.5 stops at the third key. Locate divides by the gap
            // between neighbouring keys, which would be 0.
            if (!times.empty() && t <= times.back()) Fail(timePath, "key times must increase");
            times.push_back(t);
            values.push_back(
                ReadKeyValue(key[1], Child(keyPath, size_t{1}), property, info->width));
        }
        // targetPath is moved only here, after the duplicate check and its message have used it.
        clip.curves.emplace_back(std::move(targetPath), property, interpolation, std::move(times),
                                 std::move(values));
    }
}

}  // namespace detail

bool ParseAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip,
                        std::string& error) {
    // Only Fault becomes a false return; other exceptions pass through to the caller. On success
    // error is left untouched.
    try {
        detail::ReadAnimationClip(doc, jsonPath, clip);
        return true;
    } catch (const asset_json::Fault& fault) {
        error = fault.Text();
        return false;
    }
}

}  // namespace engine
