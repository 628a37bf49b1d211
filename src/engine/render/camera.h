// A view into the world: perspective with a vertical field of view, looking along the camera
// object's +z, and the conversions between world points and viewport points.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Scene;

class Camera : public Component {
    TL_COMPONENT(Camera)
public:
    enum class ClearMode { SKYBOX = 0, SOLID_COLOR = 1, DEPTH_ONLY = 2 };

    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0, 0, 1};  // unit length
        Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ClearMode clearMode = ClearMode::SKYBOX;
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    float depth = 0.0f;  // cameras draw in increasing depth, later ones over earlier ones

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClip", &Camera::nearClip)
            .Field("farClip", &Camera::farClip)
            .Field("clearMode", &Camera::clearMode)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth);
    }

    // Width over height of the current world's screen.
    float Aspect() const;

    // World to camera space: x right, y up, +z along the view (a left-handed frame, like the
    // world). Scale on the camera's object is ignored.
    Mat4 ViewMatrix() const;
    // Camera space to GL clip space (x, y, z in -w..w, +z into the screen).
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // x, y in 0..1 from the bottom-left of the screen, z = distance along the view (negative
    // behind the camera, where x and y mean nothing).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The world point at viewport (x, y) and distance z along the view.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    // From the near plane through viewport (x, y), away from the camera.
    Ray ViewportPointToRay(const Vec2& viewport) const;

    // The first active and enabled camera tagged "MainCamera", else the first active and
    // enabled one; null when there is none.
    static Camera* Main(const Scene& scene);
    // Every active and enabled camera in draw order (depth, then creation).
    static std::vector<Camera*> AllInDrawOrder(const Scene& scene);
};

}  // namespace engine
