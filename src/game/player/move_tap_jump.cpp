// The swimmer controller's moves beyond the plain stroke: rising out of a dive, the jump out of
// the water at the drawn combo (charge, glide, rise, fall), the tap made in the air and the
// landing stroke that decides whether the combo survives the jump.
//
// A jump, from the tap that meets the drawn combo: the charge 0 to 1 s, the glide 1 to 4 s and
// the rise 1 to 2.5 s in one sequence; the fall, a tween of its own, from the rise's end. The
// fall starts on the frame after the rise ends (a tween made during the tween pass waits for
// the next one), so the glide always completes before the landing.
#include <memory>

#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/screens/ui_gameplay.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"

namespace {

constexpr float CHARGE_SECONDS = 1.0f;
constexpr float CHARGE_REACH = 3.2f;  // the charge covers this many times n · d
constexpr float GLIDE_SECONDS = 3.0f;
constexpr float GLIDE_REACH = 6.0f;
constexpr float JUMP_HEIGHT = 3.0f;
constexpr float RISE_SECONDS = 1.5f;
constexpr float FALL_SECONDS = 1.5f;
// The "Jump" pose comes this long into the rise, the landing splash this long into the fall.
constexpr float JUMP_POSE_DELAY = 0.4f;
constexpr float LANDING_SPLASH_DELAY = 1.25f;
// The indicator runs this much faster while the swimmer comes down, so there is time for a tap.
constexpr float AIR_LEG_SCALE = 0.7f;

}  // namespace

// ---- Out of a dive ---------------------------------------------------------------------------

void MoveTap::DiveOut() {
    const float d = DistanceJudgement();
    const engine::Vec3 end = transform->Position() + 1.5f * d * transform->Forward() +
                             DIVE_DEPTH * transform->Up();
    const engine::Ref<MoveTap> self = this;
    engine::tween::Move(transform, end, 1.0f)
        .SetEase(engine::Ease::OUT_SINE)
        .OnStart([self] {
            if (!self) return;
            self->PoolWallCheck();
            self->dive = false;
            self->SwimAct();
            self->DiveAnim(false);
        })
        .OnUpdate([self] {
            if (self) self->PoolWallCheck();
        });
}

// ---- The jump --------------------------------------------------------------------------------

engine::Sequence MoveTap::JumpUp() {
    jump = true;
    invincible = true;
    QeLog::D("Kill-4");
    engine::tween::KillTweensOf(gameObject);
    LaneSnap();

    const float d = DistanceJudgement();
    const float n = static_cast<float>(combo_ / DIVE_COMBO);
    const engine::Ref<MoveTap> self = this;
    engine::Tween charge =
        engine::tween::MoveBy(transform, CHARGE_REACH * n * d * transform->Forward(),
                              CHARGE_SECONDS)
            .SetEase(engine::Ease::LINEAR)
            .OnStart([self] {
                if (!self) return;
                if (self->anim) self->anim->Play("JumpPrep");
                self->target->Disable();
                self->SwimAct();
                Show(self->chargeJump, true);
                PlaySound(Enums::SFX::JUMPPREP);
            })
            .OnComplete([self] {
                if (self) Show(self->chargeJump, false);
            });

    engine::Sequence jumpSequence = engine::tween::NewSequence(this);
    jumpSequence.Prepend(charge)
        .Append(ForwardAxis(camMode))
        .Insert(CHARGE_SECONDS, JumpAxis());
    return jumpSequence;
}

engine::Tween MoveTap::ForwardAxis(Enums::CamMode mode) {
    const float glide =
        GLIDE_REACH * static_cast<float>(combo_ / DIVE_COMBO) * DistanceJudgement();
    engine::Tween tween =
        mode == Enums::CamMode::AxisXMinus
            ? engine::tween::MoveX(transform, -glide, GLIDE_SECONDS)
            : engine::tween::MoveZ(transform, glide, GLIDE_SECONDS);
    const engine::Ref<MoveTap> self = this;
    return tween.SetRelative()
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (!self) return;
            QeLog::D("End Forward");
            if (self->falling) {
                self->falling = false;
                const engine::Vec3 at = self->transform->Position();
                if (at.y != SURFACE_Y)
                    self->transform->SetPosition(engine::Vec3(at.x, SURFACE_Y, at.z));
                if (self->pos <= GRADE_NO_STROKE) self->ResetTarget();
            }
            if (self->AnimBool("Jump")) self->SetAnimBool("Jump", false);
        });
}

namespace {
// `kept` holding `initial`, as a new shared value would: reused when nothing else holds it,
// else replaced by a new one (the old one stays with whoever still holds it).
template <class T>
const std::shared_ptr<T>& Reused(std::shared_ptr<T>& kept, T initial) {
    if (kept && kept.use_count() == 1)
        *kept = initial;
    else
        kept = std::make_shared<T>(initial);
    return kept;
}
}  // namespace

engine::Tween MoveTap::JumpAxis() {
    // Lives with this jump's callbacks: first the delay of the "Jump" pose, then the time into
    // the fall.
    const std::shared_ptr<float> timer = Reused(jumpTimer_, 0.0f);
    const engine::Ref<MoveTap> self = this;
    return engine::tween::MoveY(transform, JUMP_HEIGHT, RISE_SECONDS)
        .SetRelative()
        .SetEase(engine::Ease::OUT_QUAD)
        .OnStart([self, timer] {
            if (!self) return;
            self->onSky = true;
            for (size_t i = 0; i < self->skyTrail.size(); ++i) {
                if (self->skyTrailRender[i]) self->skyTrailRender[i]->Clear();
                Show(self->skyTrail[i], true);
            }
            self->PlayCheer();
            if (UIManager* ui = UIManager::Instance(); ui && ui->uiGameplay)
                ui->uiGameplay->JumpingText();
            self->target->Disable();
            *timer = 0.0f;
        })
        .OnUpdate([self, timer] {
            if (!self) return;
            if (*timer >= JUMP_POSE_DELAY) {
                self->SetAnimBool("Jump", true);
            } else {
                *timer += engine::GameTime().deltaTime;
            }
        })
        .OnComplete([self, timer] {
            if (self) self->Fall(timer);
        });
}

void MoveTap::Fall(const std::shared_ptr<float>& timer) {
    const std::shared_ptr<bool> splashed = Reused(landingSplashed_, false);
    isReadyJump = false;
    jump = false;
    const GameManager* session = GameManager::Instance();
    if (!session || !session->isGameEnded) {
        falling = false;
        indicatorDurationHold = target->currDuration;
        *timer = 0.0f;
        target->currDuration *= AIR_LEG_SCALE;
        ResetTarget();
        duration = 0.0f;
    }
    if (anim) anim->SetTrigger("ReDive");
    SetAnimBool("Jump", true);
    QeLog::D("End Jump pt1");

    const engine::Ref<MoveTap> self = this;
    engine::tween::MoveY(transform, -JUMP_HEIGHT, FALL_SECONDS)
        .SetRelative()
        .SetEase(engine::Ease::IN_QUAD)
        .OnUpdate([self, timer, splashed] {
            if (!self) return;
            self->duration = 0.0f;
            if (*timer >= LANDING_SPLASH_DELAY && !*splashed) {
                *splashed = true;
                self->IntoPoolSplash();
            } else {
                *timer += engine::GameTime().deltaTime;
            }
        })
        .OnComplete([self] {
            if (self) self->Land();
        });
}

void MoveTap::Land() {
    for (size_t i = 0; i < skyTrail.size(); ++i) {
        if (skyTrailRender[i]) skyTrailRender[i]->Clear();
        Show(skyTrail[i], false);
    }
    onSky = false;
    QeLog::D("This set jump false");
    SetAnimBool("Jump", false);
    isReadyJump = false;
    invincible = false;
    falling = false;
    duration = 0.0f;
    AfterDiveTween();
}

// ---- In the air ------------------------------------------------------------------------------

// The tap handling has graded the tap and frozen the indicator; the fall keeps running.
void MoveTap::DiveFromJump() {
    onSky = false;
    falling = true;
    onFlightDist = pos;
    QeLog::D(pos);
    SwimAct();
    target->transform->SetLocalPosition(engine::Vec3(0.0f));
    target->Disable();
    QeLog::D("Tried");
}

// ---- The landing -----------------------------------------------------------------------------

void MoveTap::AfterDiveTween() {
    QeLog::D(std::to_string(combo_) + " Wait, what");
    const engine::Ref<MoveTap> self = this;
    const engine::Vec3 forward = transform->Forward();
    const engine::Vec3 up = transform->Up();
    const engine::Vec3 from = transform->Position();

    if (combo_ >= DIVE_COMBO && onFlightDist >= GRADE_FAIR) {
        QeLog::D("After 2");
        const float d = DistanceJudgement();
        const float n = static_cast<float>(combo_ / DIVE_COMBO);
        if (dive) {
            QeLog::D("After 2-2");
            engine::tween::Move(transform, from + STROKE_REACH * n * d * forward, 1.0f)
                .OnStart([self] {
                    if (self) self->LaneSnap();
                });
        } else {
            QeLog::D("After 2-1");
            engine::tween::Move(transform, from + 1.5f * n * d * forward - DIVE_DEPTH * up, 1.0f)
                .OnStart([self] {
                    if (!self) return;
                    self->LaneSnap();
                    self->DiveAnim(true);
                });
        }
        JumpDraw();
    } else {
        QeLog::D("After 1");
        // Landing without any tap in the air so far (this swimmer's whole life long) ends the
        // combo that survived the fall.
        if (onFlightDist == 0.0f && combo_ > 0) {
            QeLog::D("Included 1");
            PlaySound(Enums::SFX::COMBO_BREAK);
            ShowSpeedLines(false);
            combo_ = 0;
            ShowComboTrail(false);
            targetDist = targetDistInit;
            ResetCamSet();
        }
        const float d = DistanceJudgement();
        if (dive) {
            QeLog::D("After 1-2");
            engine::tween::Move(transform, from + 1.5f * d * forward, 1.0f)
                .SetEase(engine::Ease::OUT_SINE)
                .OnStart([self] {
                    if (!self) return;
                    self->LaneSnap();
                    self->dive = false;
                    self->DiveAnim(false);
                });
        } else {
            QeLog::D("After 1-1");
            engine::tween::Move(transform, from + STROKE_REACH * d * forward, 1.0f)
                .OnStart([self] {
                    if (!self) return;
                    self->LaneSnap();
                    self->SetAnimBool("Idle", self->onFlightDist < GRADE_NO_STROKE);
                });
        }
    }
    ResetTarget();
    target->currDuration = indicatorDurationHold;
}

void MoveTap::PlayCheer() {
    PlaySound(engine::Platform().random.Range(0, 2) == 1 ? Enums::SFX::JUMPCHEER1
                                                         : Enums::SFX::JUMPCHEER0);
}
