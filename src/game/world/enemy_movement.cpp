// The rival controller: start and stop, the race routine, the entry jump, the strokes, the
// idle bob and the splashes.
//
//   Start and stop   StartMove, StopEnemy, OnEnable, StartDifficulty
//   Race             Movement, PlayerStart, SwimAction, Stroke
//   Idle             SwimIdle, Float, Sink
//   Splashes         IntoPoolSplash, SwimmingSplash
#include "game/world/enemy_movement.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/particle_manager.h"

TL_REGISTER_COMPONENT(EnemyMovement)

using Enums::ENEMY_DIFF;

namespace {

// The entry jump: a hop forward off the start, then a dip down into the water.
constexpr float HOP_REACH = 3.0f;
constexpr float HOP_POWER = 0.75f;
constexpr float HOP_SECONDS = 1.25f;
constexpr float DIP_REACH = 1.5f;
constexpr float DIP_DROP = 1.01f;
constexpr float DIP_POWER = -0.5f;  // below the straight line: the body goes under and up
constexpr float DIP_SECONDS = 0.6f;

constexpr float BOB_TOP = -0.98f;
constexpr float BOB_BOTTOM = -1.01f;
constexpr float BOB_SECONDS = 1.0f;

constexpr float SPLASH_AHEAD = 0.4f;
constexpr float ENTRY_SPLASH_SIDE = 0.1f;
constexpr float SPLASH_LIFETIME = 1.0f;

void Effect(const char* id, const engine::Vec3& at) {
    if (ParticleManager* effects = ParticleManager::Instance())
        effects->InstantiateVfx(id, at, SPLASH_LIFETIME);
}

}  // namespace

// In declaration order, so a dump reads like the field table.
void EnemyMovement::Reflect(engine::TypeBuilder<EnemyMovement>& t) {
    t.Field("anim", &EnemyMovement::anim)
        .Field("isRight", &EnemyMovement::isRight)
        .Field("boneHand", &EnemyMovement::boneHand)
        .Field("difficulty", &EnemyMovement::difficulty)
        .Field("delay", &EnemyMovement::delay)
        .Field("difficulty_state", &EnemyMovement::difficulty_state)
        // Called by name from the rival's animation clips.
        .Method("IntoPoolSplash", &EnemyMovement::IntoPoolSplash)
        .Method("SwimmingSplash", &EnemyMovement::SwimmingSplash)
        .Method("Float", &EnemyMovement::Float)
        .Method("Sink", &EnemyMovement::Sink);
}

// ---- Start and stop --------------------------------------------------------------------------

void EnemyMovement::Awake() { anim = gameObject->GetComponent<engine::Animator>(); }

// A rival shown anew waits in its controller's first state with "Play" clear, so every race
// opens with the dive, not only the first: the animator keeps its state while hidden.
void EnemyMovement::OnEnable() {
    if (!HasController()) return;
    const engine::AnimatorController& controller = *anim->Controller();
    anim->SetBool("Play", false);
    anim->ResetTrigger("Swim");
    if (controller.defaultState >= 0 &&
        controller.defaultState < static_cast<int>(controller.states.size()))
        anim->Play(controller.states[controller.defaultState].name);
}

void EnemyMovement::StartMove() {
    StopAllRoutines();
    if (!gameObject->ActiveInHierarchy()) return;
    WarnIfIncomplete();
    StartRoutine(Movement());
}

void EnemyMovement::StopEnemy() {
    engine::tween::KillTweensOf(gameObject);
    SwimIdle();
}

int EnemyMovement::StartDifficulty(ENEMY_DIFF state, int stage, int current) {
    const int remainder = (stage % 5 + 5) % 5;
    switch (state) {
        case ENEMY_DIFF::DEFAULT:
        case ENEMY_DIFF::EASY:
            return remainder;
        case ENEMY_DIFF::EASY_NORMAL:
            return remainder + 1;
        case ENEMY_DIFF::NORMAL:
            return remainder + 2;
        case ENEMY_DIFF::NORMAL_HARD:
            return remainder + 3;
        case ENEMY_DIFF::HARD:
            return remainder + 4;
    }
    return current;  // a value outside the classes keeps the countdown
}

// The template must carry a controller (every stroke plays one of its states) and both hands
// (the stroke splashes); say once what is missing.
void EnemyMovement::WarnIfIncomplete() {
    if (warned_) return;
    const bool controller = HasController();
    const bool hands = boneHand[0] && boneHand[1];
    if (controller && hands) return;
    warned_ = true;
    const std::string lacks = !controller && !hands ? "no animation controller and no hand bones"
                              : !controller         ? "no animation controller"
                                                    : "no hand bones";
    engine::log::Warning("EnemyMovement on \"" + gameObject->Name() + "\" has " + lacks +
                         (controller ? ": its strokes make no splash"
                                     : ": it makes no entry jump and does not race"));
}

bool EnemyMovement::GameStarted() {
    const GameManager* session = GameManager::Instance();
    return session && session->isGameStarted;
}

int EnemyMovement::CurrentStage() {
    const StageManager* stages = StageManager::Instance();
    return stages ? stages->CurrentStage() : 0;
}

// ---- Race ------------------------------------------------------------------------------------

engine::Routine EnemyMovement::Movement() {
    // A revive goes on racing from where the rival stands.
    const GameManager* session = GameManager::Instance();
    if (!session || !session->isRevive) {
        PlayerStart();
        co_await engine::WaitSeconds(delay + ENTRY_WAIT);
    }
    int combo = 0;
    difficulty = StartDifficulty(difficulty_state, CurrentStage(), difficulty);
    co_await engine::NextPhysicsStep();
    while (true) {
        if (!GameStarted()) {
            engine::tween::KillTweensOf(gameObject);
            co_await engine::NextPhysicsStep();
            co_return;
        }
        // Without a controller there is nothing to race with; the warning has said so.
        if (!Stroke(combo)) co_return;
        co_await engine::WaitSeconds(delay);
    }
}

void EnemyMovement::PlayerStart() {
    if (!HasController()) return;
    anim->SetBool("Play", true);
    const engine::Ref<EnemyMovement> self = this;
    engine::tween::Jump(transform, transform->Position() + HOP_REACH * transform->Forward(),
                        HOP_POWER, 1, HOP_SECONDS)
        .SetEase(engine::Ease::IN_SINE)
        .OnComplete([self] {
            if (!self) return;
            const engine::Transform* at = self->transform;
            const engine::Vec3 end =
                at->Position() + DIP_REACH * at->Forward() - DIP_DROP * at->Up();
            engine::tween::Jump(self->transform, end, DIP_POWER, 1, DIP_SECONDS)
                .SetEase(engine::Ease::LINEAR)
                .OnComplete([self] {
                    if (self) self->SwimAction();
                });
        });
}

void EnemyMovement::SwimAction() {
    if (HasController()) anim->SetTrigger("Swim");
    SwimIdle();
}

bool EnemyMovement::Stroke(int& combo) {
    // Drawn for every stroke, plain ones included, so the draws stay in step with the beats.
    const float growth = engine::Platform().random.Range(MIN_STROKE_GROWTH, MAX_STROKE_GROWTH);
    engine::tween::KillTweensOf(gameObject);
    if (!HasController()) return false;
    anim->Play(isRight ? "Swim_Right" : "Swim_Left");
    isRight = !isRight;

    float length = STROKE_REACH;
    if (difficulty <= 0) {
        combo = 0;
        difficulty = CurrentStage() / 5;
    } else {
        --difficulty;
        length = STROKE_REACH * (1.0f + growth * static_cast<float>(combo));
        if (combo < MAX_COMBO) ++combo;
    }
    // Additive, with the default ease: a beat shorter than the stroke cuts it short where the
    // next one kills it.
    engine::tween::BlendableMoveBy(transform, length * transform->Forward(), STROKE_SECONDS);
    return true;
}

// ---- Idle ------------------------------------------------------------------------------------

void EnemyMovement::SwimIdle() {
    if (gameObject->ActiveInHierarchy() && HasController()) anim->Play("Idle_Pool");
}

void EnemyMovement::Float() {
    engine::tween::KillTweensOf(gameObject);
    const engine::Ref<EnemyMovement> self = this;
    engine::tween::MoveY(transform, BOB_BOTTOM, BOB_SECONDS)
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (self) self->Sink();
        });
}

void EnemyMovement::Sink() {
    const engine::Ref<EnemyMovement> self = this;
    engine::tween::MoveY(transform, BOB_TOP, BOB_SECONDS)
        .SetEase(engine::Ease::LINEAR)
        .OnComplete([self] {
            if (self) self->Float();
        });
}

// ---- Splashes --------------------------------------------------------------------------------

void EnemyMovement::IntoPoolSplash() {
    Effect("Start_waterz", transform->Position() + SPLASH_AHEAD * transform->Forward() -
                               ENTRY_SPLASH_SIDE * transform->Right());
}

void EnemyMovement::SwimmingSplash() {
    const engine::Ref<engine::GameObject>& hand = isRight ? boneHand[0] : boneHand[1];
    if (!hand) return;
    Effect("Water_Splash", hand->transform.Position() + SPLASH_AHEAD * transform->Forward());
}
