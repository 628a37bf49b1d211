// The timing indicator beside the swimmer: a mask that rises and falls without pause; how high
// it stands when the player taps grades the tap.
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"

class Target : public engine::Component {
    TL_COMPONENT(Target)
public:
    // Mask local heights: the bottom of the travel and the top.
    static constexpr float MASK_BOTTOM = -3.0f;
    static constexpr float MASK_TOP = 0.0f;
    // World height the indicator is held at while the swimmer dives or jumps.
    static constexpr float WATER_LINE = -0.2f;
    // How far ahead of the swimmer's pivot, along world -x, Enable places it.
    static constexpr float AHEAD = 0.8f;

    float initDuration = 1.0f;  // seconds per leg at combo 0
    // Seconds per leg. Read when a leg is made, so a change shows from the next leg on.
    float currDuration = 1.0f;
    // The moving mask; its local y runs from MASK_BOTTOM to MASK_TOP. Set in the scene.
    engine::Ref<engine::GameObject> masking;
    // Set by every start; cleared when the first full rise and fall after it completes.
    bool onStart = false;
    engine::Vec3 holdPos{0.0f};  // read by nothing

    void Awake() override;

    // Mask at the bottom, legs back to initDuration, hidden.
    void Init();
    // Mask at the bottom, legs back to initDuration; a running leg keeps going.
    void ResetDest();
    // Places the indicator at the water line ahead of the swimmer and restarts it from the
    // bottom.
    void Enable();
    // Stops and hides the indicator; the mask stays where it was and onStart keeps its value.
    void Disable();
    // Freezes the mask where it stands.
    void KillAction();
    // The mask's height as a fraction: 0 at the bottom, 1 at the top.
    float LocalPosInPercent() const;
    // Nothing in the game calls these two.
    void Move();
    void Stop();
    void UpdateParticleSystem();

    static void Reflect(engine::TypeBuilder<Target>& t);

private:
    void TweenGo();
    void TweenBack();
    void ResetCheck();
    // Keeps the indicator on the surface while its parent swimmer dives or jumps.
    void PinToWaterLine();
    void SetMaskHeight(float y);
    // Nothing in the game calls these two.
    void ColorTarget(float pos);
    void ColorChangeSet(const engine::Color& clr);

    engine::Tween tween;  // the running leg
    engine::Ref<engine::SpriteRenderer> sprite;  // read by nothing
    bool onChange = false;                       // read by nothing
};
