// The swimmer controller's strokes: the stroke length of a grade, the lane snap, the choice of
// stroke, their start callbacks and the combo's effects, the idle bobbing, the pool-wall stop
// and the splashes.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/core/qe_log.h"
#include "game/player/finish_line.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/particle_manager.h"

namespace {

constexpr float BOB_TOP = -0.98f;  // the idle swimmer bobs between these heights
constexpr float BOB_BOTTOM = -1.01f;
constexpr float SPLASH_AHEAD = 0.4f;  // splashes sit this far ahead of the hand or the body
constexpr float DIVE_SPLASH_SIDE = 0.1f;
constexpr float SPLASH_LIFETIME = 1.0f;
// The pool wall counts once it is this close ahead of the swimmer's pivot.
constexpr float POOL_WALL_CAST_RADIUS = 0.1f;
constexpr float POOL_WALL_CAST_DISTANCE = 0.2f;

}  // namespace

// ---- Stroke length and lane ------------------------------------------------------------------

float MoveTap::DistanceJudgement() const {
    if (pos < GRADE_NO_STROKE) return 0.0f;
    if (pos < GRADE_FAIR) return pos * targetDist * 0.8f;
    if (pos < GRADE_GOOD) return pos * targetDist;
    return pos * targetDist * 1.5f;
}

void MoveTap::LaneSnap() {
    const engine::Vec3 at = transform->Position();
    transform->SetPosition(engine::Vec3(at.x, SURFACE_Y, race_format::LaneZ()));
}

// ---- Stroke choice ---------------------------------------------------------------------------

void MoveTap::ChooseStroke() {
    const float d = DistanceJudgement();
    const int n = combo_ / DIVE_COMBO;
    const engine::Vec3 forward = transform->Forward();
    const engine::Vec3 up = transform->Up();

    if (combo_ < DIVE_COMBO || pos < GRADE_FAIR) {
        if (dive) {
            DiveOut();
            return;
        }
        LaneSnap();
        const float length = STROKE_REACH * d;
        Stroke(transform->Position() + length * forward, length, &MoveTap::SwimStrokeStart);
        return;
    }
    if (combo_ == readyJump && isReadyJump) {
        sequence = JumpUp();
        return;
    }

    LaneSnap();
    const float length = STROKE_REACH * static_cast<float>(n) * d;
    if (dive) {
        Stroke(transform->Position() + length * forward, length, &MoveTap::DiveStrokeStart);
    } else {
        Stroke(transform->Position() + length * forward - DIVE_DEPTH * up, length,
               &MoveTap::DiveEntryStart);
    }
    JumpDraw();
}

void MoveTap::Stroke(const engine::Vec3& end, float length, void (MoveTap::*start)()) {
    const engine::Ref<MoveTap> self = this;
    // No ease set: the tween library's default.
    engine::tween::Move(transform, end, STROKE_SECONDS)
        .OnStart([self, start, length] {
            if (!self) return;
            self->distResult = self->transform->Position().x + length;
            (self.Get()->*start)();
        })
        .OnUpdate([self] {
            if (self) self->PoolWallCheck();
        });
}

// The draw stays armed through combo breaks: the next climb jumps at the same combo.
void MoveTap::JumpDraw() {
    dive = true;
    if (isReadyJump) return;
    isReadyJump = true;
    readyJump = combo_ + engine::Platform().random.Range(1, 4);
}

// ---- Stroke callbacks ------------------------------------------------------------------------

void MoveTap::PoolWallCheck() {
    if (CheckPoolWall()) StopPlayer();
}

void MoveTap::SwimStrokeStart() {
    PoolWallCheck();
    SetAnimBool("Idle", pos < GRADE_NO_STROKE);
    SwimAct();
}

void MoveTap::DiveEntryStart() {
    PoolWallCheck();
    SwimAct();
    DiveAnim(true);
}

void MoveTap::DiveStrokeStart() {
    PoolWallCheck();
    SwimAct();
}

void MoveTap::SwimAct() {
    if (!isGameStarted) return;
    if (combo_ >= DIVE_COMBO) {
        PlaySound(Enums::SFX::SWIM_FAST);
    } else if (pos >= GRADE_NO_STROKE) {
        PlaySound(Enums::SFX::SWIM);
    }
    if (combo_ < 1) return;
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySoundCombo(combo_);
    // One combo value applies its effects once, even after a break brings it back.
    if (combo_ == prevCombo) return;
    prevCombo = combo_;

    if (combo_ >= 3) ShowSpeedLines(true);
    if (combo_ >= DIVE_COMBO) ShowComboTrail(true);
    if (combo_ <= DIVE_COMBO) {
        targetDist += 1.25f * distanceIncrement;
        target->currDuration -= 1.25f * durationDecrement;
    }
    if (combo_ >= DIVE_COMBO + 1) {
        targetDist += distanceIncrement;
        target->currDuration -= durationDecrement;
    }
    targetDist = std::clamp(targetDist, targetDistInit, MAX_TARGET_DIST);
    target->currDuration = std::clamp(target->currDuration, MIN_LEG_DURATION, target->initDuration);
    CamOffsetUpdate();

    fovClamp = std::clamp(fovClamp + 1.0f, 0.0f, MAX_FOV_TARGET);
    fovTween.Kill();
    if (!cam) return;
    const engine::Ref<engine::Camera> camera = cam;
    // No ease set: the tween library's default.
    fovTween = engine::tween::To(
        this, [camera] { return camera ? camera->fieldOfView : 0.0f; },
        [camera](float v) {
            if (camera) camera->fieldOfView = v;
        },
        fovClamp, 1.0f);
}

// The offset stays the one ResetCamSet chose for the camera mode: nothing to change per combo.
void MoveTap::CamOffsetUpdate() {}

// ---- Idle bobbing ----------------------------------------------------------------------------

void MoveTap::SwimIdle() {
    SetAnimBool("Idle", true);
    Sink();
}

void MoveTap::Sink() {
    const engine::Ref<MoveTap> self = this;
    engine::tween::MoveY(transform, BOB_TOP, 1.0f).SetEase(engine::Ease::LINEAR).OnComplete([self] {
        if (self) self->Float();
    });
}

void MoveTap::Float() {
    QeLog::D("Kill-2");
    engine::tween::KillTweensOf(gameObject);
    const engine::Ref<MoveTap> self = this;
    engine::tween::MoveY(transform, BOB_BOTTOM, 1.0f)
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (self) self->Sink();
        });
}

// ---- Pool wall -------------------------------------------------------------------------------

bool MoveTap::CheckPoolWall() const {
    const GameManager* session = GameManager::Instance();
    if (!session || session->CurrentZone() != Enums::ZONE::POOL) return false;
    // The wall is the finish line's volume, just ahead.
    const engine::PhysicsWorld* physics = gameObject->GetScene().Services().physics;
    engine::RaycastHit hit;
    if (!physics || !physics->SphereCast(transform->Position(), POOL_WALL_CAST_RADIUS,
                                         transform->Forward(), POOL_WALL_CAST_DISTANCE, hit))
        return false;
    return hit.collider && hit.collider->gameObject->GetComponentInChildren<FinishLine>();
}

void MoveTap::StopPlayer() {
    const GameManager* session = GameManager::Instance();
    const bool oceanDive = session && session->CurrentZone() == Enums::ZONE::OCEAN && dive;
    if (!oceanDive) {
        QeLog::D("Kill-3");
        engine::tween::KillTweensOf(gameObject);
        sequence.Kill();  // the handle is kept: it reads inactive from now on
        SwimIdle();
    }
    if (target) target->Disable();
    ShowComboTrail(false);
}

// ---- Splashes --------------------------------------------------------------------------------

// The stroke clips call this as a hand goes in. The clip loops on its own, two entries a turn,
// whatever the taps did meanwhile, so the splash comes off the hand the pose puts in the water:
// the one reaching furthest ahead, while the other is behind the hip on its way out.
void MoveTap::SwimmingSplash() {
    ParticleManager* effects = ParticleManager::Instance();
    if (!effects) return;
    const engine::Vec3 forward = transform->Forward();
    const engine::GameObject* hand = nullptr;
    float reach = 0.0f;
    for (const engine::Ref<engine::GameObject>& candidate : boneHand) {
        if (!candidate) continue;
        const float ahead = glm::dot(candidate->transform.Position(), forward);
        if (!hand || ahead > reach) {
            hand = candidate.Get();
            reach = ahead;
        }
    }
    if (!hand) return;
    effects->InstantiateVfx("Water_Splash",
                            hand->transform.Position() + SPLASH_AHEAD * forward,
                            SPLASH_LIFETIME);
}

void MoveTap::IntoPoolSplash() {
    if (ParticleManager* effects = ParticleManager::Instance())
        effects->InstantiateVfx("Start_waterz",
                                transform->Position() + SPLASH_AHEAD * transform->Forward() -
                                    DIVE_SPLASH_SIDE * transform->Right(),
                                SPLASH_LIFETIME);
    PlaySound(Enums::SFX::DIVE);
}
