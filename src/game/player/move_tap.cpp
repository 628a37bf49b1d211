// The swimmer controller's creation, reset and camera set-up, and the per-frame step: idle
// timeout, missed indicator cycle, tap acceptance and grading.
//
//   Fields        Reflect
//   Creation      Awake, Init, ResetCamSet
//   Per frame     Update, GradeTap, ComboBreak
//   Helpers       indicator, animation and effect switches
//
// Strokes, their callbacks and the idle bobbing are in move_tap_strokes.cpp; the dive and
// jump moves in move_tap_jump.cpp; start, death, revive and finish in move_tap_lifecycle.cpp.
#include "game/player/move_tap.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/core/qe_log.h"
#include "game/player/race_format.h"
#include "game/screens/ui_manager.h"
#include "game/services/sdk_controller.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(MoveTap)

// In declaration order, so a dump reads like the field table.
void MoveTap::Reflect(engine::TypeBuilder<MoveTap>& t) {
    // The quoted name is the one reflection knows and need not match the member: combo_ is
    // registered as "combo". Renaming a member leaves it alone, but the names of the methods and
    // the routine must stay in step with the clips and with Revive.
    t.Field("cam", &MoveTap::cam)
        .Field("camScript", &MoveTap::camScript)
        .Field("camMode", &MoveTap::camMode)
        .Field("anim", &MoveTap::anim)
        .Field("target", &MoveTap::target)
        .Field("targetClickedPos", &MoveTap::targetClickedPos)
        .Field("isRight", &MoveTap::isRight)
        .Field("distanceIncrement", &MoveTap::distanceIncrement)
        .Field("durationDecrement", &MoveTap::durationDecrement)
        .Field("targetDistInit", &MoveTap::targetDistInit)
        .Field("targetDist", &MoveTap::targetDist)
        .Field("pos", &MoveTap::pos)
        .Field("duration", &MoveTap::duration)
        .Field("fovClamp", &MoveTap::fovClamp)
        .Field("onFlightDist", &MoveTap::onFlightDist)
        .Field("combo", &MoveTap::combo_)
        .Field("prevCombo", &MoveTap::prevCombo)
        .Field("indicatorDurationHold", &MoveTap::indicatorDurationHold)
        .Field("isGameStarted", &MoveTap::isGameStarted)
        .Field("init", &MoveTap::init)
        .Field("dive", &MoveTap::dive)
        .Field("isReadyJump", &MoveTap::isReadyJump)
        .Field("jump", &MoveTap::jump)
        .Field("onSky", &MoveTap::onSky)
        .Field("falling", &MoveTap::falling)
        .Field("readyJump", &MoveTap::readyJump)
        .Field("activeInvincible", &MoveTap::activeInvincible)
        .Field("invincible", &MoveTap::invincible)
        .Field("characterBody", &MoveTap::characterBody)
        .Field("characterSkin", &MoveTap::characterSkin)
        .Field("boneHand", &MoveTap::boneHand)
        .Field("bubbleLoss", &MoveTap::bubbleLoss)
        .Field("bone", &MoveTap::bone)
        .Field("camInitPos", &MoveTap::camInitPos)
        .Field("playerInitPos", &MoveTap::playerInitPos)
        .Field("alert", &MoveTap::alert)
        .Field("comboTrail", &MoveTap::comboTrail)
        .Field("skyTrail", &MoveTap::skyTrail)
        .Field("skyTrailRender", &MoveTap::skyTrailRender)
        .Field("chargeJump", &MoveTap::chargeJump)
        .Field("rb", &MoveTap::rb)
        .Field("distResult", &MoveTap::distResult)
        // Called by name from the character's animation clips.
        .Method("SwimmingSplash", &MoveTap::SwimmingSplash)
        .Method("IntoPoolSplash", &MoveTap::IntoPoolSplash)
        .Method("PauseAnim", &MoveTap::PauseAnim)
        // Scheduled and started by name by Revive.
        .Method("DeactivateInvincible", &MoveTap::DeactivateInvincible)
        .Routine("skinBlink", &MoveTap::skinBlink);
}

namespace {

// The camera's place and turn for each swim axis: behind, above and to one side of the swimmer.
const engine::Vec3 X_MINUS_OFFSET{2.65f, 2.57f, 1.0f};
// Both views share the pitch of 31.215 and lie a quarter turn apart in yaw: -108.68 + 90 = -18.68.
const engine::Vec3 X_MINUS_EULER{31.215f, -108.68f, 0.0f};
const engine::Vec3 Z_PLUS_OFFSET{0.96f, 2.57f, -2.16f};
const engine::Vec3 Z_PLUS_EULER{31.215f, -18.68f, 0.0f};
// The six-swimmer camera starts further along z, over the middle of the lanes.
constexpr float SIX_SWIMMER_CAMERA_Z = 3.5f;

// Init gives this value to the camera and ResetCamSet gives it to fovClamp, so both start a run
// equal.
float StartFieldOfView() { return race_format::IsSixSwimmerStage() ? 85.0f : 70.0f; }

}  // namespace

// ---- Creation --------------------------------------------------------------------------------

void MoveTap::Awake() {
    // Awake records the starting values that Init later goes back to: the camera position, the
    // swimmer's local position and the target distance. It must therefore run before the first
    // Init and before anything moves them.
    anim = gameObject->GetComponent<engine::Animator>();
    if (const ResourceManager* world = ResourceManager::Instance()) cam = world->mainCam;
    if (cam) {
        camScript = cam->gameObject->GetComponent<CameraLookAt>();
        camInitPos = cam->transform->Position();
    }
    playerInitPos = transform->LocalPosition();
    rb = gameObject->GetComponent<engine::Rigidbody>();
    // skyTrailRender runs parallel to skyTrail, index by index, with null where a trail object is
    // missing or has no renderer.
    for (size_t i = 0; i < skyTrail.size(); ++i)
        skyTrailRender[i] =
            skyTrail[i] ? skyTrail[i]->GetComponent<engine::TrailRenderer>() : nullptr;
    // Update returns at once while this is set.
    init = true;
    targetDistInit = targetDist;
}

// Puts the controller back to the state before a run. The two flags come first because
// ResetCamSet, called further down, reads them: not started and init set makes it park the camera
// at its starting place.
void MoveTap::Init() {
    isGameStarted = false;
    init = true;
    if (!target) target = gameObject->GetComponentInChildren<Target>(true);
    if (target) {
        target->Init();
    } else if (!warnedNoTarget_) {
        // Init can run many times, so the flag keeps the warning to one per component.
        warnedNoTarget_ = true;
        engine::log::Warning("MoveTap on \"" + gameObject->Name() +
                             "\" finds no Target among its children: taps do nothing");
    }
    if (!characterSkin && characterBody)
        characterSkin = characterBody->GetComponent<engine::MeshRenderer>();

    transform->SetLocalPosition(playerInitPos);
    // Back to the start in one jump: no trigger between the finish and the start may fire.
    if (rb) rb->MarkTeleported();
    prevCombo = 0;
    targetDist = targetDistInit;
    pos = 0.0f;
    if (cam) cam->fieldOfView = StartFieldOfView();
    // ResetCamSet ends a running preview but clears this request only in a started run, so Init
    // clears it here. Left set, it would make the camera hide the speed lines every frame.
    if (camScript) camScript->isChase = false;
    ResetCamSet();

    duration = 0.0f;
    // Tweens on the object are stopped after the swimmer is moved but before control returns, so
    // an old stroke cannot pull it away from the start. The handle is emptied so that nothing
    // refers to the dead sequence.
    engine::tween::KillTweensOf(gameObject);
    sequence.Kill();
    sequence = {};

    SetAnimBool("Play", false);
    if (anim) anim->Play("Idle");
    if (camScript) camScript->UpdateTarget();

    ShowSpeedLines(false);
    Show(alert, false);
    ShowComboTrail(false);
    Show(bubbleLoss, false);
    Show(chargeJump, false);
    for (size_t i = 0; i < skyTrail.size(); ++i) {
        Show(skyTrail[i], false);
        // Drops the points of the last flight, so the trail does not stretch from there to the
        // start when it is shown again.
        if (skyTrailRender[i]) skyTrailRender[i]->Clear();
    }
    ShowSkin(true);

    activeInvincible = false;
    invincible = false;
    falling = false;
    dive = false;
    isReadyJump = false;
    jump = false;
    onSky = false;
}

// Sets the camera for the current camMode and run state. Init, the idle timeout and ComboBreak all
// use it, so it has to work both before the start and in mid-run.
void MoveTap::ResetCamSet() {
    // Both pointers stay null for any other camMode, and the camera then keeps the offset and turn
    // it has.
    const engine::Vec3* offset = nullptr;
    const engine::Vec3* euler = nullptr;
    if (camMode == Enums::CamMode::AxisXMinus) {
        offset = &X_MINUS_OFFSET;
        euler = &X_MINUS_EULER;
    } else if (camMode == Enums::CamMode::AxisZPlus) {
        offset = &Z_PLUS_OFFSET;
        euler = &Z_PLUS_EULER;
    }
    if (offset && camScript) camScript->offset = *offset;
    if (euler && cam) cam->transform->SetEulerAngles(*euler);

    // A combo break resets the target the next combo widens from; the camera keeps its field
    // of view until then.
    if (fovTween.IsActive()) {
        fovTween.Kill();
        fovTween = {};
    }
    fovClamp = StartFieldOfView();

    // In a run the follow is switched on again, because a chase preview switches it off and that
    // preview is ended below.
    if (isGameStarted) {
        if (camScript) {
            camScript->isEnabled = true;
            if (camScript->isChase) camScript->isChase = false;
        }
    } else if (init) {
        // The follow goes off before the camera is placed; otherwise its next step would smooth
        // the camera away from the starting position.
        if (camScript) camScript->isEnabled = false;
        if (cam) {
            engine::Vec3 at = camInitPos;
            if (race_format::IsSixSwimmerStage()) at.z = SIX_SWIMMER_CAMERA_Z;
            cam->transform->SetPosition(at);
        }
    }
    // A combo break cuts a chase preview short.
    if (camScript) camScript->KillSequence();
}

// ---- Per frame -------------------------------------------------------------------------------

void MoveTap::Update() {
    if (init || !target) return;
    if (const GameManager* session = GameManager::Instance();
        session && (session->isGameEnded || session->isGamePaused))
        return;

    // Seconds since the last accepted tap. The count stands still during a jump, so a long one
    // does not bring on the idle timeout.
    if (!jump) duration += engine::GameTime().deltaTime;

    // duration is not reset in this branch and stays past the limit, so the animator's "Idle" flag
    // is what keeps the branch from running again each frame.
    if (duration >= IDLE_TIMEOUT && !onSky && !AnimBool("Idle")) {
        if (combo_ > 0) PlaySound(Enums::SFX::COMBO_BREAK);
        ShowSpeedLines(false);
        // Being zero already, the combo also keeps the missed-cycle check below from breaking it a
        // second time in the same frame.
        combo_ = 0;
        SwimIdle();
        ShowComboTrail(false);
        if (dive && !onSky) {
            dive = false;
            Float();
        }
        targetDist = targetDistInit;
        ResetCamSet();
    }

    // A whole rise and fall went by since the indicator was last started.
    if (!target->onStart && combo_ > 0) {
        QeLog::D("Call");
        ComboBreak();
        ShowComboTrail(false);
        if (dive && !onSky) {
            dive = false;
            Float();
        }
    }

    const engine::Input& input = engine::World::Current().input;
    // Presses during a jump or a fall are dropped, not kept for later. onSky is not tested here,
    // so a tap in the sky goes on to the branch further down.
    if (!input.PointerPressedThisFrame() || jump || falling) return;
    // A key or button press has no place on the screen, so it is never over the overlay.
    if (!input.PositionlessPressThisFrame() && input.PointerPosition().y >= TAP_AREA_TOP) return;

    if (UIManager* ui = UIManager::Instance(); ui && ui->firstTutor) ui->FirstTutorial(false);
    // The indicator is read before anything below touches it: GradeTap may reset its destination
    // and KillAction stops it. The masking position is taken in the same frame, so it matches the
    // grade.
    pos = GetTargetDist();
    if (target->masking) targetClickedPos = target->masking->transform.Position();
    QeLog::D(pos);
    duration = 0.0f;
    // Undoes PauseAnim, which an animation clip may have called to freeze the pose.
    if (anim) anim->speed = 1.0f;

    GradeTap();

    // On the water a new tap cuts off the stroke still playing. In the sky the running tweens are
    // left alone here.
    if (!onSky) {
        QeLog::D("Kill-1");
        engine::tween::KillTweensOf(gameObject);
        sequence.Kill();
        sequence = {};
    }
    target->KillAction();
    // The animator gets the side of this stroke, and the flip prepares the other one, so accepted
    // taps alternate between the arms.
    SetAnimBool("IsRight", isRight);
    isRight = !isRight;

    // A tap in the sky has been graded like any other, but it leads to no stroke. Any reading
    // above 0 starts the dive, while 0 only switches the indicator off. The return also skips
    // ResetTarget, so the indicator is not restarted here.
    if (onSky) {
        if (pos > 0.0f) {
            DiveFromJump();
        } else {
            target->Disable();
        }
        return;
    }

    ChooseStroke();
    ResetTarget();
}

// Turns pos into a combo change. Below GRADE_FAIR the combo breaks; from GRADE_FAIR up to but not
// including GRADE_GOOD it is held, or started at 1; from GRADE_GOOD it grows. With a combo of 4, a
// fair tap leaves 4 and a good one makes 5. The event knows only two colours, so fair and good
// taps are both sent as "Green".
void MoveTap::GradeTap() {
    ++gradedTaps_;
    if (SDKController* services = SDKController::Instance())
        services->SendAppEvent("MovementTap", "Tap", pos < GRADE_FAIR ? "Yellow" : "Green");
    if (pos < GRADE_FAIR) {
        ComboBreak();
        ShowComboTrail(false);
    } else if (pos < GRADE_GOOD) {
        if (combo_ == 0) combo_ = 1;
    } else {
        ++combo_;
    }
}

// Needs target to be set, which Update has checked before it gets here or calls GradeTap. The
// sound plays only when there was a combo to lose, so repeated poor taps stay silent. Hiding the
// combo trail is left to the callers.
void MoveTap::ComboBreak() {
    if (combo_ > 0) PlaySound(Enums::SFX::COMBO_BREAK);
    ShowSpeedLines(false);
    combo_ = 0;
    targetDist = targetDistInit;
    target->ResetDest();
    ResetCamSet();
}

// ---- Helpers ---------------------------------------------------------------------------------

float MoveTap::GetTargetDist() const { return target->LocalPosInPercent(); }

// Switching the indicator off and on again starts it afresh for the next tap.
void MoveTap::ResetTarget() {
    if (!target) return;
    target->Disable();
    target->Enable();
}

void MoveTap::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void MoveTap::PlaySound(Enums::SFX sfx) {
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(sfx);
}

// Reads false when there is no animator.
bool MoveTap::AnimBool(const char* name) const { return anim && anim->GetBool(name); }

void MoveTap::SetAnimBool(const char* name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void MoveTap::ShowComboTrail(bool shown) { Show(comboTrail, shown); }

void MoveTap::ShowSpeedLines(bool shown) {
    if (camScript) Show(camScript->speedVFX, shown);
}

void MoveTap::DiveAnim(bool isDive) { SetAnimBool("Dive", isDive); }

// Freezes the pose by setting the playback speed to 0. The next tap that Update accepts sets it
// back to 1.
void MoveTap::PauseAnim() {
    if (anim) anim->speed = 0.0f;
}

// Reads the same flag that Update watches for a missed cycle; without a hand there is no hold.
bool MoveTap::IsComboHold(const Target* hand) const { return hand && hand->onStart; }
