// The playing swimmer's controller: turns graded taps into strokes, keeps the combo and its
// effects, bobs the idle swimmer, stops it at the pool wall, and runs its start, death, revive
// and finish.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/core/enums.h"
#include "game/player/camera_look_at.h"
#include "game/player/target.h"

class MoveTap : public engine::Component {
    TL_COMPONENT(MoveTap)
public:
    // Grades of a tap (the indicator's height fraction) that change what it does.
    static constexpr float GRADE_NO_STROKE = 0.1f;  // below: the stroke goes nowhere
    static constexpr float GRADE_FAIR = 0.35f;      // below: the combo breaks
    static constexpr float GRADE_GOOD = 0.65f;      // from here: the combo grows
    // Seconds without a stroke that break the combo.
    static constexpr float IDLE_TIMEOUT = 1.25f;
    // A pointer press at or above this viewport height is no tap (the top 20 % of the screen
    // holds the overlay's buttons).
    static constexpr float TAP_AREA_TOP = 0.8f;
    static constexpr float MAX_TARGET_DIST = 3.0f;
    static constexpr float MIN_LEG_DURATION = 0.5f;
    static constexpr float MAX_FOV_TARGET = 90.0f;
    // From this combo on the swimmer dives and the strokes grow with the combo.
    static constexpr int DIVE_COMBO = 5;
    static constexpr float SURFACE_Y = -1.0f;
    static constexpr float STROKE_SECONDS = 1.0f;
    static constexpr float STROKE_REACH = 3.0f;  // a stroke covers this many times its factor
    static constexpr float DIVE_DEPTH = 0.45f;   // how far the dive entry goes under

    // The follow script on the main camera, taken with the camera.
    engine::Ref<CameraLookAt> camScript;
    // The camera and swim axis; the code handles AxisZPlus and AxisXMinus. Set in the scene.
    Enums::CamMode camMode = Enums::CamMode::AxisZPlus;
    float distanceIncrement = 0.2f;    // stroke factor added per combo step
    float durationDecrement = 0.025f;  // seconds taken off the indicator's legs per combo step
    // Nothing reads these two.
    bool activeInvincible = false;
    float distResult = 0.0f;
    // Hazards and traps ignore the swimmer.
    bool invincible = false;

    // The current combo.
    int combo() const { return combo_; }
    // Taps graded so far (never reset) and the grade of the last one, so the overlay can tell
    // a new tap from the last and show how it was judged.
    int32_t gradedTaps() const { return gradedTaps_; }
    float lastTapGrade() const { return pos; }

    void Awake() override;
    void Update() override;

    // Back to the reset pose before every stage: swimmer, indicator, camera, effects, flags.
    void Init();
    // The stroke length factor of the last graded tap.
    float DistanceJudgement() const;
    // Stops swimming where the swimmer stands.
    void StopPlayer();
    // Shows the danger sign with its sound while a run is in play (move_tap_alert.cpp).
    void EnableAlert();

    // ---- Run lifecycle (move_tap_lifecycle.cpp) ----
    // The start of a run: the jump into the water; taps count from halfway through it.
    void PlayerStart();
    // The finish on a win: the swimmer stops, or glides on when the win caught it in the air
    // (or diving, in the ocean).
    void StopPlayerWin();
    void ZoomOutCam();
    // Back into the run after a death, invincible for a few seconds.
    void Revive();
    void KillAllTween();
    // Death on a hazard ("Obstacles" or "Danger") unless invincible.
    void OnTriggerEnter(const engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<MoveTap>& t);

private:
    // ---- Tap handling (move_tap.cpp) ----
    void ResetCamSet();
    float GetTargetDist() const;
    void ResetTarget();
    void GradeTap();
    // The break shared by a missed indicator cycle and a bad tap.
    void ComboBreak();
    static void PlaySound(Enums::SFX sfx);
    // Shows or hides an object that may be missing from the scene.
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    bool AnimBool(const char* name) const;
    void SetAnimBool(const char* name, bool value);
    void ShowComboTrail(bool shown);
    void ShowSpeedLines(bool shown);

    // ---- Strokes and their effects (move_tap_strokes.cpp) ----
    void LaneSnap();
    void ChooseStroke();
    // Starts a 1 s stroke to `end`; `start` runs first thing when it begins.
    void Stroke(const engine::Vec3& end, float length, void (MoveTap::*start)());
    void SwimStrokeStart();
    void DiveEntryStart();
    void DiveStrokeStart();
    void PoolWallCheck();
    void JumpDraw();
    void SwimAct();
    void CamOffsetUpdate();
    void SwimIdle();
    void Float();
    void Sink();
    void DiveAnim(bool isDive);
    bool CheckPoolWall() const;
    // ---- Dive and jump moves (move_tap_jump.cpp) ----
    void DiveOut();
    engine::Sequence JumpUp();
    engine::Tween ForwardAxis(Enums::CamMode mode);
    engine::Tween JumpAxis();
    // The rise's end: the indicator runs again for a tap in the air, the swimmer comes down.
    void Fall(const std::shared_ptr<float>& timer);
    void Land();
    void DiveFromJump();
    void AfterDiveTween();
    void PlayCheer();

    // ---- Run lifecycle (move_tap_lifecycle.cpp) ----
    // The end of the start jump: the first landing.
    void SwimAction();
    void PlayDeath();
    // The corpse bobs between these two until its tweens are killed.
    void DeadFloat();
    void DeadSink();
    void DeactivateInvincible();
    engine::Routine skinBlink();
    // The whole visible swimmer: the skin's renderer and those of its object's descendants.
    void ShowSkin(bool shown);

    void SwimmingSplash();
    void IntoPoolSplash();
    void PauseAnim();
    bool IsComboHold(const Target* hand) const;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Animator> anim;
    engine::Sequence sequence;  // the running jump, or none
    // The indicator: set in the scene, or the first one among the children (Init).
    engine::Ref<Target> target;
    engine::Vec3 targetClickedPos{0.0f};  // read by nothing
    bool isRight = false;                 // which arm strokes next
    float targetDistInit = 1.0f;
    float targetDist = 1.0f;    // stroke factor, kept within [targetDistInit, MAX_TARGET_DIST]
    float pos = 0.0f;           // grade of the last accepted tap
    float duration = 0.0f;      // seconds since the last accepted tap, landing or start
    float fovClamp = 0.0f;      // the field of view the camera widens to
    float onFlightDist = 0.0f;  // grade of the last tap made in the air
    int combo_ = 0;
    int prevCombo = 0;  // the combo whose effects SwimAct applied last
    float indicatorDurationHold = 0.0f;
    bool isGameStarted = false;
    bool init = false;  // reset pose: the per-frame step does nothing
    bool dive = false;
    bool isReadyJump = false;
    bool jump = false;
    bool onSky = false;
    bool falling = false;
    int readyJump = 0;  // the combo at which a fair or good tap starts the jump
    // Set in the scene.
    engine::Ref<engine::GameObject> characterBody;
    // Or the body's renderer (Init). The limbs hang below it with renderers of their own, so
    // the skin is shown and hidden with those of its object's descendants.
    engine::Ref<engine::MeshRenderer> characterSkin;
    std::array<engine::Ref<engine::GameObject>, 2> boneHand;
    engine::Ref<engine::GameObject> bubbleLoss;
    engine::Ref<engine::GameObject> bone;  // read by nothing
    engine::Vec3 camInitPos{0.0f};
    engine::Vec3 playerInitPos{0.0f};
    engine::Tween fovTween;
    engine::Ref<engine::GameObject> alert;
    engine::Ref<engine::GameObject> comboTrail;
    std::array<engine::Ref<engine::GameObject>, 3> skyTrail;
    std::array<engine::Ref<engine::TrailRenderer>, 3> skyTrailRender;
    engine::Ref<engine::GameObject> chargeJump;
    engine::Ref<engine::Rigidbody> rb;  // read by nothing

    bool warnedNoTarget_ = false;
    bool warnedNoController_ = false;
    int32_t gradedTaps_ = 0;
    // The state a jump's callbacks share (the pose timer, whether the landing splashed), kept
    // for the next jump once no callback of the last one holds it (see Reused).
    std::shared_ptr<float> jumpTimer_;
    std::shared_ptr<bool> landingSplashed_;
};
