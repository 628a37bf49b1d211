// The follow step after every per-frame step, the six-swimmer view and the chase preview.
#include "game/player/camera_look_at.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/session/game_manager.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(CameraLookAt)

namespace {

// On six-swimmer stages the camera looks steeply down from higher up, to see every lane.
const engine::Vec3 SIX_SWIMMER_EULER{75.0f, -90.0f, 0.0f};
const engine::Vec3 SIX_SWIMMER_SHIFT{-2.78f, 3.0f, -0.93f};

}  // namespace

void CameraLookAt::Reflect(engine::TypeBuilder<CameraLookAt>& t) {
    t.Field("target", &CameraLookAt::target)
        .Field("isEnabled", &CameraLookAt::isEnabled)
        .Field("isChase", &CameraLookAt::isChase)
        .Field("permCam", &CameraLookAt::permCam)
        .Field("offset", &CameraLookAt::offset)
        .Field("speed", &CameraLookAt::speed)
        .Field("speedVFX", &CameraLookAt::speedVFX)
        .Field("vel", &CameraLookAt::vel);
}

void CameraLookAt::UpdateTarget() {
    if (const ResourceManager* world = ResourceManager::Instance()) target = world->player[0];
}

void CameraLookAt::ShowSpeedLines(bool shown) {
    if (speedVFX && speedVFX->ActiveSelf() != shown) speedVFX->SetActive(shown);
}

void CameraLookAt::FollowStep(const engine::Vec3& goal) {
    transform->SetPosition(engine::SmoothDamp(transform->Position(), goal, vel, speed,
                                              engine::GameTime().deltaTime));
}

void CameraLookAt::LateUpdate() {
    if (target && isEnabled) {
        const engine::Vec3 at = target->transform.Position();
        if (!race_format::IsSixSwimmerStage()) {
            FollowStep(at + offset);
        } else {
            transform->SetLocalEulerAngles(SIX_SWIMMER_EULER);
            FollowStep(at + offset + SIX_SWIMMER_SHIFT);
        }
    }
    // Checked every frame while the request stands, so the speed lines stay hidden throughout;
    // the follow being off keeps a second preview from starting.
    if (isChase) {
        if (isEnabled) {
            isEnabled = false;
            s = ChasePreview();
        }
        ShowSpeedLines(false);
    }
}

engine::Sequence CameraLookAt::ChasePreview() {
    ShowSpeedLines(false);
    const engine::Ref<CameraLookAt> self = this;
    engine::Sequence sequence = engine::tween::NewSequence(this);
    sequence.Append(engine::tween::MoveY(transform, PREVIEW_RISE, PREVIEW_SECONDS).SetRelative())
        .Join(engine::tween::RotateBy(transform, engine::Vec3(PREVIEW_TILT, 0.0f, 0.0f),
                                      PREVIEW_SECONDS)
                  .SetLoops(2, engine::LoopType::YOYO))
        .OnUpdate([self] {
            if (!self || !self->target) return;
            // Three units behind the swimmer along +x (the swim direction being -x) while the
            // rise and the tilt play.
            const engine::Vec3 here = self->transform->Position();
            self->FollowStep(engine::Vec3(self->target->transform.Position().x + PREVIEW_BEHIND,
                                          here.y, here.z));
        })
        .OnComplete([self] {
            if (!self) return;
            self->isChase = false;
            const GameManager* session = GameManager::Instance();
            if (!session || !session->isGameEnded) self->isEnabled = true;
            const ResourceManager* world = ResourceManager::Instance();
            if (world && world->playerMove[0] && world->playerMove[0]->combo() > 2)
                self->ShowSpeedLines(true);
        });
    return sequence;
}

void CameraLookAt::KillSequence() {
    s.Kill();
    s = {};
}
