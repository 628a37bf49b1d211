// The trap events: arming and reset with the stage, and the event each kind plays when the
// swimmer enters its volume.
//
//   Fields     Reflect
//   Arming     EnableTraps, DisableTraps
//   Contact    OnTriggerEnter, then one function per kind
//   Helpers    shark sides and animation, trails, showing the moved object
#include "game/player/traps.h"

#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/chronos.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/session/stage_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/particle_manager.h"
#include "game/world/resource_manager.h"

// Runs the obstacles that the swimmer sets off. EnableTraps puts the moved object in the waiting
// state for the trap's kind; OnTriggerEnter later filters the contact and hands it to one event
// function, which plays tweens on that object. Several events start from wherever arming left the
// object, so EnableTraps has to run before the contact, and again to reset the trap. Delayed
// callbacks hold a handle to the component and check it, since it can be gone by the time they
// fire.
TL_REGISTER_COMPONENT(Traps)

using Enums::TRAPS;

namespace {

// The thrown object flies in one arc this high; the jumping shark's arc is higher.
constexpr float THROW_POWER = 1.5f;
// From SHARK_Y at -2.72, an arc of 2.75 peaks at about 0.03.
constexpr float SHARK_JUMP_POWER = 2.75f;
// Stage content is laid out for the duel lane: from stage 1 on, a throw lands this much further
// along z than its end point.
constexpr float LANDING_SHIFT_Z = 0.35f;
// The landing marker lies just above the water where the object lands.
constexpr float MARKER_LIFT = 0.07f;
constexpr float MARKER_SCALE = 0.5f;
// The throw's splash is at the water line, whatever height the object lands at.
constexpr float SPLASH_Y = -0.44f;
constexpr float SPLASH_LIFETIME = 1.0f;
// Depths the events raise their objects from and sink them to, and how long that takes.
constexpr float SINK_DEPTH = 1.75f;
// Shared by both sink depths, so the chasing shark, going down 3.0, drops faster than the objects
// that go down 1.75.
constexpr float SINK_SECONDS = 1.5f;
// For the CHASE kind; SHARK_CHASE has its own, quicker rise below.
constexpr float CHASER_RISE_SECONDS = 0.75f;
constexpr float FLOAT_RETURN_SECONDS = 1.5f;
// The jumping shark waits under the water this far ahead of the trap, turned to face across.
constexpr float SHARK_AHEAD = 3.0f;
constexpr float SHARK_Y = -2.72f;
constexpr float SHARK_JUMP_DELAY = 0.4f;
constexpr float SHARK_SWIM_AWAY = 8.0f;
constexpr float SHARK_SWIM_AWAY_SECONDS = 1.5f;
// The chasing shark rises from this depth, and the camera shows the chase when the swimmer is
// this close to the trap a moment after entering it.
constexpr float CHASER_SHARK_Y = -3.0f;
// Under an upright, unscaled parent, -3.0 + 2.6 brings the shark to -0.4 before it heads for the
// end point.
constexpr float CHASER_SHARK_RISE = 2.6f;
constexpr float CHASER_SHARK_RISE_SECONDS = 0.4f;
constexpr float CHASER_SHARK_SINK = 3.0f;
constexpr float CHASE_PREVIEW_DELAY = 0.15f;
constexpr float CHASE_PREVIEW_DISTANCE = 1.6f;

constexpr const char* SHARK_SWIM = "Armature_shark_movement";
constexpr const char* SHARK_JUMP = "Armature_Shark_jump";

MoveTap* Swimmer() {
    // The result is null without a resource manager or with slot 0 empty, so callers check it.
    const ResourceManager* world = ResourceManager::Instance();
    return world ? world->playerMove[0].Get() : nullptr;
}

void Alert() {
    if (MoveTap* swimmer = Swimmer()) swimmer->EnableAlert();
}

engine::Vec3 WorldOf(const engine::Ref<engine::GameObject>& point) {
    // A point left unset counts as the world origin, so an event with no end point sends its
    // object there.
    return point ? point->transform.Position() : engine::Vec3(0.0f);
}

// A move of the object's local position that adds to whatever else moves it.
engine::Tween Rise(engine::GameObject& object, float dy, float seconds) {
    // The offset is relative, so a sink works from whatever height the end point had; a negative
    // dy goes down.
    return engine::tween::LocalBlendableMoveBy(object.transform, engine::Vec3(0.0f, dy, 0.0f),
                                               seconds);
}

}  // namespace

void Traps::Reflect(engine::TypeBuilder<Traps>& t) {
    t.Field("trapType", &Traps::trapType)
        .Field("leftJumpingShark", &Traps::leftJumpingShark)
        .Field("movingObject", &Traps::movingObject)
        .Field("startPoint", &Traps::startPoint)
        .Field("endPoint", &Traps::endPoint)
        .Field("indicator", &Traps::indicator)
        .Field("trails", &Traps::trails)
        .Field("anim", &Traps::anim)
        .Field("duration", &Traps::duration);
}

// ---- Arming ----------------------------------------------------------------------------------

void Traps::EnableTraps() {
    engine::GameObject* moving = movingObject.Get();
    if (!moving) return;
    // An event from an earlier contact may still be moving the object and would pull it away from
    // the state set below.
    engine::tween::KillTweensOf(moving);
    switch (trapType) {
        case TRAPS::JUMP:
            moving->transform.SetPosition(WorldOf(startPoint));
            Show(false);
            // Cleared after the move, so that the jump back to the start point leaves no streak.
            ClearTrails();
            break;
        case TRAPS::DIVE:
            moving->transform.SetPosition(WorldOf(startPoint));
            Show(true);
            break;
        case TRAPS::CHASE:
            // Only hidden: Chase sets the position itself on contact, while Dive and Float start
            // from where arming left the object.
            Show(false);
            break;
        case TRAPS::FLOAT:
            moving->transform.SetPosition(WorldOf(startPoint));
            // DisableTraps leaves the scale at zero, so after it the marker grows from nothing.
            if (indicator) engine::tween::Scale(indicator->transform, MARKER_SCALE, duration);
            Show(true);
            break;
        case TRAPS::SHARK:
            // With the trap at x = 10 the shark waits at x = 7. leftJumpingShark picks both the
            // side it starts from and the half turn below.
            moving->transform.SetPosition(engine::Vec3(transform->Position().x - SHARK_AHEAD,
                                                       SHARK_Y, SharkSideZ(leftJumpingShark)));
            moving->transform.SetLocalEulerAngles(
                engine::Vec3(0.0f, leftJumpingShark ? 180.0f : 0.0f, 0.0f));
            Show(true);
            // Has to come before PlayShark, which does nothing while there is no animator.
            TakeAnimator();
            PlayShark(SHARK_SWIM);
            ClearTrails();
            break;
        case TRAPS::SHARK_CHASE: {
            const engine::Vec3 start = WorldOf(startPoint);
            moving->transform.SetPosition(engine::Vec3(start.x, CHASER_SHARK_Y, start.z));
            Show(true);
            TakeAnimator();
            ClearTrails();
            PlayShark(SHARK_SWIM);
            break;
        }
        default:
            break;
    }
}

void Traps::DisableTraps() {
    if (movingObject) engine::tween::KillTweensOf(movingObject.Get());
    if (indicator) {
        engine::tween::KillTweensOf(indicator.Get());
        // Zero scale hides the marker but leaves its active flag alone. The moved object keeps its
        // place and visibility until the next EnableTraps.
        indicator->transform.SetLocalScale(engine::Vec3(0.0f));
    }
}

// ---- Contact ---------------------------------------------------------------------------------

void Traps::OnTriggerEnter(const engine::Collider& other) {
    // Either the body or a hand sets the trap off.
    if (!other.gameObject->CompareTag("Player") && !other.gameObject->CompareTag("Hand")) return;
    if (const MoveTap* swimmer = Swimmer(); swimmer && swimmer->invincible) return;
    // The event functions dereference movingObject without a check of their own, so this test must
    // stay ahead of the dispatch.
    if (!movingObject) return;
    switch (trapType) {
        case TRAPS::JUMP:
            return Jump();
        case TRAPS::DIVE:
            return Dive();
        case TRAPS::CHASE:
            return Chase();
        case TRAPS::FLOAT:
            return Float();
        case TRAPS::SHARK:
            return Shark();
        case TRAPS::SHARK_CHASE:
            return SharkChase();
        default:
            return;
    }
}

void Traps::Jump() {
    engine::GameObject& moving = *movingObject;
    moving.transform.SetPosition(WorldOf(startPoint));
    if (indicator) indicator->transform.SetLocalScale(engine::Vec3(0.0f));

    engine::Vec3 landing = WorldOf(endPoint);
    const StageManager* stages = StageManager::Instance();
    // Shifted before the marker is derived, so that the marker, the arc and the splash share one
    // landing point.
    if (stages && stages->CurrentStage() >= 1) landing.z += LANDING_SHIFT_Z;
    const engine::Vec3 marker = landing + engine::Vec3(0.0f, MARKER_LIFT, 0.0f);

    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::THROW);

    if (indicator) {
        indicator->SetActive(true);
        indicator->transform.SetPosition(marker);
        const engine::Ref<engine::GameObject> shown = indicator;
        // The marker grows for as long as the object flies, so it reaches full size and disappears
        // at the landing.
        engine::tween::Scale(indicator->transform, MARKER_SCALE, duration).OnComplete([shown] {
            if (shown) shown->SetActive(false);
        });
    }

    Show(true);
    // The steps run one after another: the splash fires once the arc is over, and only then does
    // the object sink. It stays active below the water until it is armed again.
    engine::tween::NewSequence(moving)
        .Append(engine::tween::Jump(moving.transform, landing, THROW_POWER, 1, duration)
                    .SetEase(engine::Ease::LINEAR))
        .AppendCallback([landing] {
            if (ParticleManager* effects = ParticleManager::Instance())
                effects->InstantiateVfx("Start_water", engine::Vec3(landing.x, SPLASH_Y, landing.z),
                                        SPLASH_LIFETIME);
        })
        .Append(Rise(moving, -SINK_DEPTH, SINK_SECONDS));
}

void Traps::Dive() {
    engine::GameObject& moving = *movingObject;
    const engine::Ref<Traps> self = this;
    // Starts from the object's current place, which arming set to the start point. The hide comes
    // last, so the sinking is still seen.
    engine::tween::NewSequence(moving)
        .Append(engine::tween::Move(moving.transform, WorldOf(endPoint), duration)
                    .SetEase(engine::Ease::IN_SINE))
        .Append(Rise(moving, -SINK_DEPTH, SINK_SECONDS))
        .AppendCallback([self] {
            if (self) self->Show(false);
        });
}

void Traps::Chase() {
    Alert();
    engine::GameObject& moving = *movingObject;
    const engine::Vec3 start = WorldOf(startPoint);
    // Only x and z come from the start point. The object starts at -1.75 whatever that point's
    // height, and the first step raises it by the same 1.75.
    moving.transform.SetPosition(engine::Vec3(start.x, -SINK_DEPTH, start.z));
    Show(true);
    const engine::Ref<Traps> self = this;
    engine::tween::NewSequence(moving)
        .Append(Rise(moving, SINK_DEPTH, CHASER_RISE_SECONDS))
        .Append(engine::tween::Move(moving.transform, WorldOf(endPoint), duration))
        .Append(Rise(moving, -SINK_DEPTH, SINK_SECONDS))
        .AppendCallback([self] {
            if (self) self->Show(false);
        });
}

void Traps::Float() {
    engine::GameObject& moving = *movingObject;
    // Ends back at the start point and stays visible, so a later contact can play it again without
    // arming.
    engine::tween::NewSequence(moving)
        .Append(engine::tween::Move(moving.transform, WorldOf(endPoint), duration))
        .Append(engine::tween::Move(moving.transform, WorldOf(startPoint), FLOAT_RETURN_SECONDS));
}

void Traps::Shark() {
    Alert();
    // The clip starts on contact; the body leaves the water side only when the wait below ends,
    // 0.4 seconds later.
    if (anim) anim->Play(SHARK_JUMP);
    const engine::Ref<Traps> self = this;
    Quarvel::Chronos::WaitOnSecond(
        [self] {
            if (!self || !self->movingObject) return;
            engine::GameObject& moving = *self->movingObject;
            const bool left = self->leftJumpingShark;
            // Same x and height as the waiting place but the opposite side's z, so the shark
            // crosses the lane and comes down at the depth it left.
            const engine::Vec3 across(self->transform->Position().x - SHARK_AHEAD, SHARK_Y,
                                      self->SharkSideZ(!left));
            engine::tween::Jump(moving.transform, across, SHARK_JUMP_POWER, 1, self->duration)
                .SetLink(self.Get())
                .OnComplete([self] {
                    if (!self || !self->movingObject) return;
                    self->PlayShark(SHARK_SWIM);
                    // The sign follows the starting side: +8 along z for a shark that began on the
                    // left, -8 for one from the right.
                    const float away = self->leftJumpingShark ? SHARK_SWIM_AWAY : -SHARK_SWIM_AWAY;
                    engine::tween::LocalBlendableMoveBy(self->movingObject->transform,
                                                        engine::Vec3(0.0f, 0.0f, away),
                                                        SHARK_SWIM_AWAY_SECONDS);
                });
        },
        SHARK_JUMP_DELAY);
}

void Traps::SharkChase() {
    Alert();
    const engine::Ref<Traps> self = this;
    // The wait runs alongside the sequence below: at 0.15 seconds the distance is measured, while
    // the shark is still in its 0.4 second rise.
    Quarvel::Chronos::WaitOnSecond(
        [self] {
            const ResourceManager* world = ResourceManager::Instance();
            if (!self || !world || !world->player[0]) return;
            // Measured between the two pivots, not the colliders: a hand can set off the trap
            // while the body is still too far away for the chase view.
            const float distance =
                glm::distance(world->player[0]->transform.Position(), self->transform->Position());
            QeLog::W(distance);
            MoveTap* swimmer = world->playerMove[0].Get();
            if (distance < CHASE_PREVIEW_DISTANCE && swimmer && swimmer->camScript)
                swimmer->camScript->isChase = true;
        },
        CHASE_PREVIEW_DELAY);
    engine::GameObject& moving = *movingObject;
    // The rise starts from the depth set by arming. The last step sinks the shark by 3.0 from the
    // end point's height and leaves it active.
    engine::tween::NewSequence(moving)
        .Append(Rise(moving, CHASER_SHARK_RISE, CHASER_SHARK_RISE_SECONDS))
        .Append(engine::tween::Move(moving.transform, WorldOf(endPoint), duration)
                    .SetEase(engine::Ease::LINEAR))
        .Append(Rise(moving, -CHASER_SHARK_SINK, SINK_SECONDS));
}

// ---- Helpers ---------------------------------------------------------------------------------

float Traps::SharkSideZ(bool left) const {
    // Stages such as 10 and 20 use their own pair of sides; duel and solo stages share the other.
    // With no stage manager the number is 0, which also counts as a six-swimmer stage.
    if (race_format::IsSixSwimmerStage())
        return left ? LEFT_JUMP_SHARK_6PEOPLE : RIGHT_JUMP_SHARK_6PEOPLE;
    return left ? LEFT_JUMP_SHARK : RIGHT_JUMP_SHARK;
}

void Traps::PlayShark(const char* state) {
    if (anim) anim->Play(state);
}

void Traps::TakeAnimator() {
    // An animator already set is kept. If the lookup finds none, the next arming tries again.
    if (!anim && movingObject) anim = movingObject->GetComponent<engine::Animator>();
}

void Traps::ClearTrails() {
    for (const engine::Ref<engine::TrailRenderer>& trail : trails)
        if (trail) trail->Clear();
}

void Traps::Show(bool shown) {
    if (movingObject) movingObject->SetActive(shown);
}
