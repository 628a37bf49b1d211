/*
 * Converts between Euler degrees and quaternions, builds a rotation from a direction, and eases
 * values towards a target. The functions keep no state: the spring's velocity lives with the
 * caller, who must pass the same variable on each step.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerToQuat(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * DEG_TO_RAD, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * DEG_TO_RAD, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * DEG_TO_RAD, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-6 rounds to exactly 360
    // here, which the next line turns into 0.
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 QuatToEuler(const Quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]. Forward column = (cx·sy, -sx, cx·cy); right.y = cx·sz; up.y = cx·cz.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x, y, z;
    // Near straight up or down, y and z turn about the same axis, so only their combination can be
    // recovered. It all goes to y: (90, 50, 20) comes back as about (90, 30, 0).
    if (std::abs(sx) > 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {WrapDegrees(x * RAD_TO_DEG), WrapDegrees(y * RAD_TO_DEG), WrapDegrees(z * RAD_TO_DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward; world +z stands in, then +x if
    // forward lies along z too.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Caps the distance the spring feels: maxSpeed 10 with smoothTime 0.5 pulls as if at most 5
    // away.
    float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // result already equals target, so the velocity becomes 0; the test avoids 0 / 0.
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
    Vec3 out;
    // Axes are smoothed separately, so maxSpeed applies to each one, not to the vector's length.
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

}  // namespace engine
