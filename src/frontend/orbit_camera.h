// The view tool's camera: circles a target, dragged with the pointer or turned with the arrow
// keys, zoomed with the wheel.
#pragma once

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {
class Camera;
}

namespace frontend {

class OrbitCamera {
public:
    // Looks at the centre of `box` from the current yaw and pitch, as close as the camera can
    // be with every corner inside a view of `fieldOfView` degrees (vertical) and `aspect`
    // (width / height), less a small margin.
    void FrameBox(const engine::Bounds& box, float fieldOfView, float aspect);
    // Where the camera looks from and along, as Update places it.
    engine::Vec3 Position() const;
    engine::Quat Rotation() const;

    void HandleEvent(const SDL_Event& event);
    // Held arrow keys turn the view; then the camera is placed.
    void Update(double seconds, engine::Camera& camera);

    float yaw = 25.0f;    // degrees about world y
    float pitch = 18.0f;  // degrees down
    float distance = 5.0f;

private:
    engine::Vec3 target_{0.0f};
    bool dragging_ = false;
};

}  // namespace frontend
