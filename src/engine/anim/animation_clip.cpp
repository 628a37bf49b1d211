// Curve sampling and the clip reader.
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/asset_json.h"

namespace engine {

namespace {

Vec4 AsVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
Quat AsQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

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
    for (size_t i = 1; i + 1 < values.size(); ++i)
        out[i] = (values[i + 1] - values[i - 1]) / (times[i + 1] - times[i - 1]);
    return out;
}

}  // namespace

const char* CurvePropertyName(CurveProperty property) {
    switch (property) {
        case CurveProperty::POSITION:
            return "position";
        case CurveProperty::ROTATION:
            return "rotation";
        case CurveProperty::SCALE:
            return "scale";
    }
    return "?";
}

AnimationCurve::AnimationCurve(std::string path, CurveProperty property,
                               CurveInterpolation interpolation, std::vector<float> times,
                               std::vector<Vec3> values)
    : path_(std::move(path)),
      property_(property),
      interpolation_(interpolation),
      times_(std::move(times)),
      values_(std::move(values)) {
    assert(!times_.empty() && times_.size() == values_.size());
    if (property_ == CurveProperty::ROTATION) {
        rotations_.reserve(values_.size());
        for (const Vec3& euler : values_) {
            Quat q = EulerToQuat(euler);
            // q and -q are one rotation; keeping neighbours in one hemisphere makes every
            // segment (and the smooth tangents) follow the shorter arc.
            if (!rotations_.empty() && glm::dot(rotations_.back(), q) < 0.0f) q = -q;
            rotations_.push_back(q);
        }
        if (interpolation_ == CurveInterpolation::SMOOTH) {
            std::vector<Vec4> asVectors;
            for (const Quat& q : rotations_) asVectors.push_back(AsVec4(q));
            rotationTangents_ = AutoTangents(times_, asVectors);
        }
        values_.clear();
    } else if (interpolation_ == CurveInterpolation::SMOOTH) {
        vectorTangents_ = AutoTangents(times_, values_);
    }
}

bool AnimationCurve::Locate(float time, size_t& key, float& fraction) const {
    if (times_.size() == 1 || time <= times_.front()) {
        key = 0;
        return false;
    }
    if (time >= times_.back()) {
        key = times_.size() - 1;
        return false;
    }
    key =
        static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) -
        1;
    fraction = (time - times_[key]) / (times_[key + 1] - times_[key]);
    return true;
}

Vec3 AnimationCurve::SampleVector(float time) const {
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
    return glm::normalize(AsQuat(v));
}

namespace detail {

void ReadAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip) {
    using namespace asset_json;
    ExpectObject(doc, jsonPath, {"length", "loop", "curves"});
    const Json* length = Member(doc, "length");
    if (!length) Fail(jsonPath, "missing \"length\"");
    clip.length = Number(*length, Child(jsonPath, "length"));
    if (clip.length <= 0.0f) Fail(Child(jsonPath, "length"), "expected a number above 0");
    if (const Json* loop = Member(doc, "loop")) clip.loop = Flag(*loop, Child(jsonPath, "loop"));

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
        CurveProperty property;
        if (propertyName == "position")
            property = CurveProperty::POSITION;
        else if (propertyName == "rotation")
            property = CurveProperty::ROTATION;
        else if (propertyName == "scale")
            property = CurveProperty::SCALE;
        else
            Fail(Child(path, "property"), "expected position, rotation or scale");

        CurveInterpolation interpolation = CurveInterpolation::LINEAR;
        if (const Json* interp = Member(curve, "interpolation")) {
            const std::string name = Text(*interp, Child(path, "interpolation"));
            if (name == "smooth")
                interpolation = CurveInterpolation::SMOOTH;
            else if (name != "linear")
                Fail(Child(path, "interpolation"), "expected linear or smooth");
        }

        for (const AnimationCurve& earlier : clip.curves)
            if (earlier.Path() == targetPath && earlier.Property() == property)
                Fail(path,
                     std::string("a second ") + propertyName + " curve for " + Quoted(targetPath));

        const Json* keys = Member(curve, "keys");
        const std::string keysPath = Child(path, "keys");
        if (!keys) Fail(path, "missing \"keys\"");
        if (!keys->is_array() || keys->empty())
            Fail(keysPath, "expected a list of [time, [x, y, z]] keys");
        std::vector<float> times;
        std::vector<Vec3> values;
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& key = (*keys)[k];
            const std::string keyPath = Child(keysPath, k);
            if (!key.is_array() || key.size() != 2) Fail(keyPath, "expected [time, [x, y, z]]");
            const std::string timePath = Child(keyPath, size_t{0});
            const float t = Number(key[0], timePath);
            if (t < 0.0f || t > clip.length)
                Fail(timePath, "key time outside the clip (0 to its length)");
            if (!times.empty() && t <= times.back()) Fail(timePath, "key times must increase");
            times.push_back(t);
            values.push_back(Vector3(key[1], Child(keyPath, size_t{1})));
        }
        clip.curves.emplace_back(std::move(targetPath), property, interpolation, std::move(times),
                                 std::move(values));
    }
}

}  // namespace detail

bool ParseAnimationClip(const Json& doc, const std::string& jsonPath, AnimationClip& clip,
                        std::string& error) {
    try {
        detail::ReadAnimationClip(doc, jsonPath, clip);
        return true;
    } catch (const asset_json::Fault& fault) {
        error = fault.Text();
        return false;
    }
}

}  // namespace engine
