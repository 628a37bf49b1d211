// The swimmer controller's run lifecycle: the start jump into the water, death on a hazard and
// the bobbing corpse, the revive with its blinking invincibility, and the stop at a win.
//
//   Start      PlayerStart, SwimAction
//   Death      OnTriggerEnter, PlayDeath, DeadFloat, DeadSink
//   Finish     StopPlayerWin, ZoomOutCam, KillAllTween
//   Revive     Revive, DeactivateInvincible, skinBlink
//
// The start jump: a hop of 1.25 s forward out of the reset pose, then one of 0.6 s down into
// the water. Halfway through the first the reset pose is left and the indicator starts, so a
// tap there counts as a tap in the air; the landing stroke comes at 1.85 s.
#include <memory>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/enemy_movement.h"
#include "game/world/resource_manager.h"

namespace {

constexpr float START_JUMP_REACH = 3.0f;
constexpr float START_JUMP_POWER = 0.75f;
constexpr float START_JUMP_SECONDS = 1.25f;
// From here on in the start jump the swimmer counts as in the air and the indicator runs.
constexpr float START_JUMP_AIRBORNE = 0.625f;
// The indicator runs this much faster while the swimmer is in the air.
constexpr float START_JUMP_LEG_SCALE = 0.75f;
// The second hop, from the start block down to the surface.
constexpr float ENTRY_REACH = 1.5f;
constexpr float ENTRY_DROP = 1.21f;
constexpr float ENTRY_POWER = -0.5f;
constexpr float ENTRY_SECONDS = 0.6f;

// The slump of a death at the surface, and the heights the corpse bobs between.
constexpr float SLUMP_REACH = 0.15f;
constexpr float SLUMP_DROP = 0.25f;
constexpr float SLUMP_SECONDS = 1.0f;
constexpr float CORPSE_TOP = -1.3f;
constexpr float CORPSE_BOTTOM = -1.35f;

// A win in the air glides the swimmer on this far along the swim axis.
constexpr float WIN_GLIDE = 10.0f;
constexpr float WIN_GLIDE_SECONDS = 1.0f;
constexpr float WIN_FIELD_OF_VIEW = 105.0f;

constexpr float INVINCIBLE_SECONDS = 3.0f;
constexpr float BLINK_HALF_PERIOD = 0.1f;

bool IsHazard(const engine::GameObject& object) {
    return object.CompareTag("Obstacles") || object.CompareTag("Danger");
}

}  // namespace

// ---- Start -----------------------------------------------------------------------------------

void MoveTap::PlayerStart() {
    ResourceManager* world = ResourceManager::Instance();
    // Every fifth stage the duel rival dives in with the swimmer; on six-swimmer stages it is
    // hidden and its start returns at once.
    if (world && world->_enemyMove && race_format::CurrentStageNumber() % 5 == 0) world->_enemyMove->StartMove();
    if (GameManager* session = GameManager::Instance()) session->isGameStarted = true;
    isGameStarted = true;
    if (camScript) camScript->isEnabled = true;
    isRight = true;
    combo_ = 0;
    PlaySound(Enums::SFX::JUMP);

    // Without a controller there is no start jump: the swimmer stays in its reset pose.
    if (!anim || !anim->Controller()) {
        if (!warnedNoController_) {
            warnedNoController_ = true;
            engine::log::Warning("MoveTap on \"" + gameObject->Name() +
                                 "\" has no animation controller: the swimmer does not start");
        }
        return;
    }
    SetAnimBool("Play", true);

    auto timer = std::make_shared<float>(0.0f);
    auto airborne = std::make_shared<bool>(false);
    const engine::Ref<MoveTap> self = this;
    const engine::Vec3 end = transform->Position() + START_JUMP_REACH * transform->Forward();
    engine::tween::Jump(transform, end, START_JUMP_POWER, 1, START_JUMP_SECONDS)
        .SetEase(engine::Ease::IN_SINE)
        .OnUpdate([self, timer, airborne] {
            if (!self) return;
            if (*timer >= START_JUMP_AIRBORNE && !*airborne) {
                *airborne = true;
                self->onSky = true;
                self->init = false;
                if (self->target) {
                    self->indicatorDurationHold = self->target->currDuration;
                    self->target->currDuration *= START_JUMP_LEG_SCALE;
                }
                self->ResetTarget();
            } else {
                *timer += engine::GameTime().deltaTime;
            }
        })
        .OnComplete([self] {
            if (!self) return;
            const engine::Vec3 entry = self->transform->Position() +
                                       ENTRY_REACH * self->transform->Forward() -
                                       ENTRY_DROP * self->transform->Up();
            engine::tween::Jump(self->transform, entry, ENTRY_POWER, 1, ENTRY_SECONDS)
                .SetEase(engine::Ease::LINEAR)
                .OnComplete([self] {
                    if (self) self->SwimAction();
                });
        });
}

void MoveTap::SwimAction() {
    duration = 0.0f;
    if (anim) anim->SetTrigger("Swim");
    if (pos <= GRADE_NO_STROKE) SwimIdle();
    if (target) target->currDuration = indicatorDurationHold;
    onSky = false;
    falling = false;
    if (target) AfterDiveTween();
}

// ---- Death -----------------------------------------------------------------------------------

// The hazard's own contact ends the session; this one only plays the swimmer's death.
void MoveTap::OnTriggerEnter(const engine::Collider& other) {
    if (!IsHazard(*other.gameObject) || invincible) return;
    PlayDeath();
    ShowSpeedLines(false);
}

void MoveTap::PlayDeath() {
    // A second hazard after the first finds the run already over.
    if (!isGameStarted) return;
    isGameStarted = false;
    ShowComboTrail(false);
    combo_ = 0;
    if (anim) anim->SetTrigger("Lose");
    PlaySound(Enums::SFX::HIT);
    PlaySound(Enums::SFX::BUBBLE);

    QeLog::D("Kill-D");
    engine::tween::KillTweensOf(gameObject);
    sequence.Kill();
    sequence = {};

    // The bubbles rise with their sound, while the death is in view: the lose screen opens a
    // moment later. Under water already: no slump, the corpse bobs at once.
    Show(bubbleLoss, true);
    if (dive) {
        DeadFloat();
    } else {
        const engine::Ref<MoveTap> self = this;
        const engine::Vec3 end = transform->Position() + SLUMP_REACH * transform->Forward() -
                                 SLUMP_DROP * transform->Up();
        engine::tween::Move(transform, end, SLUMP_SECONDS)
            .SetEase(engine::Ease::OUT_SINE)
            .OnComplete([self] {
                if (self) self->DeadFloat();
            });
    }
    if (target) target->Disable();
}

void MoveTap::DeadFloat() {
    const engine::Ref<MoveTap> self = this;
    engine::tween::MoveY(transform, CORPSE_TOP, 1.0f)
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (self) self->DeadSink();
        });
}

void MoveTap::DeadSink() {
    const engine::Ref<MoveTap> self = this;
    engine::tween::MoveY(transform, CORPSE_BOTTOM, 1.0f)
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (self) self->DeadFloat();
        });
}

// ---- Finish ----------------------------------------------------------------------------------

void MoveTap::StopPlayerWin() {
    StopPlayer();
    invincible = false;
    ShowSpeedLines(false);

    const GameManager* session = GameManager::Instance();
    const bool ocean = session && session->CurrentZone() == Enums::ZONE::OCEAN;
    if ((!ocean && !onSky && !falling) || (ocean && !dive)) {
        QeLog::D("Finish-1");
        if (dive) {
            dive = false;
            Float();
        }
    } else {
        // In the air in the pool or the river (the pool-wall stop has frozen the jump), or
        // diving in the ocean (the stroke runs on): carry on past the line.
        QeLog::D("Finish-2");
        if (camScript) camScript->isEnabled = false;
        engine::Tween glide;
        if (camMode == Enums::CamMode::AxisXMinus) {
            glide = engine::tween::MoveX(transform, transform->Position().x - WIN_GLIDE,
                                         WIN_GLIDE_SECONDS);
        } else if (camMode == Enums::CamMode::AxisZPlus) {
            glide = engine::tween::MoveZ(transform, transform->Position().z + WIN_GLIDE,
                                         WIN_GLIDE_SECONDS);
        }
        // No ease set: the tween library's default.
        const engine::Ref<MoveTap> self = this;
        glide.OnComplete([self] {
            if (!self) return;
            // Only a swimmer that tapped in the air comes down; one still rising stays up.
            if (!self->onSky && !self->jump) self->Float();
            self->dive = false;
            self->DiveAnim(false);
            self->SetAnimBool("Idle", true);
        });
    }
    Show(chargeJump, false);
    ShowSpeedLines(false);
}

void MoveTap::ZoomOutCam() {
    if (!cam) return;
    // One writer of the field of view: a combo's widening still running gives way.
    fovTween.Kill();
    const engine::Ref<engine::Camera> camera = cam;
    // No ease set: the tween library's default.
    fovTween = engine::tween::To(
        this, [camera] { return camera ? camera->fieldOfView : 0.0f; },
        [camera](float v) {
            if (camera) camera->fieldOfView = v;
        },
        WIN_FIELD_OF_VIEW, 1.0f);
}

void MoveTap::KillAllTween() {
    QeLog::D("Kill-A");
    engine::tween::KillTweensOf(gameObject);
    sequence.Kill();
    sequence = {};
}

// ---- Revive ----------------------------------------------------------------------------------

void MoveTap::Revive() {
    if (GameManager* session = GameManager::Instance()) {
        session->isRevive = true;
        session->isGameEnded = false;
        session->isGameStarted = true;
    }
    isGameStarted = true;
    activeInvincible = true;
    invincible = true;
    dive = false;
    jump = false;
    Float();

    targetDist = targetDistInit;
    if (target) target->ResetDest();
    if (anim) anim->Play("Idle_Pool");
    SetAnimBool("Idle", true);
    SetAnimBool("Dive", false);
    SetAnimBool("Jump", false);
    Show(bubbleLoss, false);
    ResetTarget();
    ResetCamSet();
    if (ResourceManager* world = ResourceManager::Instance()) {
        if (race_format::IsSixSwimmerStage()) {
            for (const engine::Ref<EnemyMovement>& rival : world->enemyMove)
                if (rival) rival->StartMove();
        } else if (race_format::IsDuelStage() && world->_enemyMove) {
            world->_enemyMove->StartMove();
        }
    }
    combo_ = 0;
    isReadyJump = false;

    StartRoutine("skinBlink");
    Invoke("DeactivateInvincible", INVINCIBLE_SECONDS);
}

void MoveTap::DeactivateInvincible() { invincible = false; }

// Checks before every blink, so it always ends with the skin shown.
engine::Routine MoveTap::skinBlink() {
    for (;;) {
        ShowSkin(true);
        if (!invincible) co_return;
        co_await engine::WaitSeconds(BLINK_HALF_PERIOD);
        ShowSkin(false);
        co_await engine::WaitSeconds(BLINK_HALF_PERIOD);
    }
}

void MoveTap::ShowSkin(bool shown) {
    if (!characterSkin) return;
    // The skin's own renderer comes first among them.
    for (engine::MeshRenderer* part :
         characterSkin->gameObject->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (part->Enabled() != shown) part->SetEnabled(shown);
}
