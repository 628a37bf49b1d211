// Camera matrices and viewport conversions.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/core/screen.h"

TL_REGISTER_COMPONENT(engine::Camera)

namespace engine {

namespace {
bool IsLive(const Camera* c) { return c && c->IsActiveAndEnabled(); }
}  // namespace

float Camera::Aspect() const {
    const Screen* screen = gameObject->GetScene().Services().screen;
    // With no screen service, the aspect of a default-constructed Screen stands in.
    return screen ? screen->Aspect() : Screen{}.Aspect();
}

Mat4 Camera::ViewMatrix() const {
    // The conjugate equals the inverse only for a unit quaternion, hence the normalize first. The
    // world is then moved by minus the position before being rotated.
    const Quat inverse = glm::conjugate(glm::normalize(transform->Rotation()));
    return glm::mat4_cast(inverse) * glm::translate(Mat4(1.0f), -transform->Position());
}

Mat4 Camera::ProjectionMatrix() const {
    // The clamps keep the projection finite: near stays above zero, far stays beyond near, and the
    // angle stays short of 180 degrees. Near 0.3 with far 0.1 gives far 0.3003.
    const float nearPlane = std::max(nearClip, 1e-4f);
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f) * DEG_TO_RAD;
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w near 0, so a tiny value replaces it to avoid
    // dividing by zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float halfHeight = std::tan(fieldOfView * DEG_TO_RAD * 0.5f);
    // At 60 degrees halfHeight is about 0.577, so with aspect 2 the viewport point (1, 0.5, 10)
    // becomes (11.55, 0, 10) in camera space.
    const Vec3 view((viewport.x * 2 - 1) * halfHeight * Aspect() * viewport.z,
                    (viewport.y * 2 - 1) * halfHeight * viewport.z, viewport.z);
    return transform->Position() + transform->Rotation() * view;
}

Camera::Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    const Vec3 onNear = ViewportToWorldPoint({viewport, nearClip});
    return {onNear, glm::normalize(onNear - transform->Position())};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Component* c : scene.AllComponents()) {
        auto* camera = dynamic_cast<Camera*>(c);
        if (!IsLive(camera)) continue;
        if (camera->gameObject->CompareTag("MainCamera")) return camera;
        // Remembered as the fallback, while the search goes on for a tagged camera.
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllInDrawOrder(const Scene& scene) {
    std::vector<Camera*> cameras;
    for (Component* c : scene.AllComponents())
        if (auto* camera = dynamic_cast<Camera*>(c); IsLive(camera)) cameras.push_back(camera);
    // Stability matters: cameras of equal depth keep the order AllComponents gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace engine
