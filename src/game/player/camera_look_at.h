// The follow camera: keeps the main camera at a smoothed offset from the playing swimmer, and
// plays the chase preview (up and tilted down, to show what chases the swimmer).
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/sequence.h"

class CameraLookAt : public engine::Component {
    TL_COMPONENT(CameraLookAt)
public:
    // The preview: how high the camera rises and how far it tilts, each over PREVIEW_SECONDS;
    // the tilt goes and comes back.
    static constexpr float PREVIEW_RISE = 3.0f;
    static constexpr float PREVIEW_TILT = 43.875f;
    static constexpr float PREVIEW_SECONDS = 1.35f;
    // During the preview the camera keeps this far behind the swimmer along +x.
    static constexpr float PREVIEW_BEHIND = 3.0f;

    // What the camera follows: the playing character's placement.
    engine::Ref<engine::GameObject> target;
    bool isEnabled = false;  // the follow runs
    bool isChase = false;    // a chase preview is asked for or running
    bool permCam = false;    // read by nothing
    // Goal offset from the target, world units; the swimmer controller sets it per camera mode.
    engine::Vec3 offset{0.0f};
    float speed = 0.1f;  // smoothing time of the follow, seconds
    // The speed-lines effect, a child of the camera. Set in the scene.
    engine::Ref<engine::GameObject> speedVFX;

    // Follows the character that plays.
    void UpdateTarget();
    // Starts the preview and returns it.
    engine::Sequence ChasePreview();
    // Ends a running preview.
    void KillSequence();

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraLookAt>& t);

private:
    void ShowSpeedLines(bool shown);
    void FollowStep(const engine::Vec3& goal);

    engine::Vec3 vel{0.0f};  // the smoothing's velocity, carried from frame to frame
    engine::Sequence s;      // the running preview, or none
};
