// Orbit arithmetic and its SDL controls.
#include "frontend/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace frontend {

namespace {
constexpr float DEGREES_PER_PIXEL = 0.35f;
constexpr float DEGREES_PER_SECOND = 90.0f;
constexpr float MIN_PITCH = -85.0f;
constexpr float MAX_PITCH = 85.0f;
}  // namespace

void OrbitCamera::FrameBox(const engine::Bounds& box, float fieldOfView, float aspect) {
    constexpr float MARGIN = 0.92f;  // of the half-extent of the view the box may use
    target_ = box.center;
    const float tanV =
        std::tan(std::clamp(fieldOfView, 10.0f, 120.0f) * 0.5f * engine::DEG_TO_RAD) * MARGIN;
    const float tanH = tanV * std::max(aspect, 0.01f);
    const engine::Quat toView = glm::inverse(Rotation());
    // A corner at view-space (x, y, z) relative to the target is seen at depth distance + z;
    // it fits when |x| <= depth * tanH and |y| <= depth * tanV.
    float needed = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1 ? 1.0f : -1.0f) * box.extents.x,
                                  (i & 2 ? 1.0f : -1.0f) * box.extents.y,
                                  (i & 4 ? 1.0f : -1.0f) * box.extents.z);
        const engine::Vec3 v = toView * corner;
        needed = std::max({needed, std::abs(v.x) / tanH - v.z, std::abs(v.y) / tanV - v.z});
    }
    // Every corner is then in front of the camera, so the camera is outside the box.
    distance = std::max(needed, 0.1f);
}

engine::Quat OrbitCamera::Rotation() const { return engine::EulerToQuat({pitch, yaw, 0.0f}); }

engine::Vec3 OrbitCamera::Position() const {
    return target_ - Rotation() * engine::Vec3(0, 0, distance);
}

void OrbitCamera::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) dragging_ = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) dragging_ = false;
            break;
        case SDL_MOUSEMOTION:
            if (dragging_) {
                yaw += static_cast<float>(event.motion.xrel) * DEGREES_PER_PIXEL;
                pitch =
                    std::clamp(pitch + static_cast<float>(event.motion.yrel) * DEGREES_PER_PIXEL,
                               MIN_PITCH, MAX_PITCH);
            }
            break;
        case SDL_MOUSEWHEEL:
            distance = std::clamp(distance * std::pow(0.9f, event.wheel.preciseY), 0.05f, 10000.0f);
            break;
        default:
            break;
    }
}

void OrbitCamera::Update(double seconds, engine::Camera& camera) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const float step = static_cast<float>(seconds) * DEGREES_PER_SECOND;
    if (keys) {
        if (keys[SDL_SCANCODE_LEFT]) yaw -= step;
        if (keys[SDL_SCANCODE_RIGHT]) yaw += step;
        if (keys[SDL_SCANCODE_UP]) pitch = std::min(pitch + step, MAX_PITCH);
        if (keys[SDL_SCANCODE_DOWN]) pitch = std::max(pitch - step, MIN_PITCH);
    }
    camera.transform->SetRotation(Rotation());
    camera.transform->SetPosition(Position());
}

}  // namespace frontend
