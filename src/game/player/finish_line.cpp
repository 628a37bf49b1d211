// Who reaches the finish first: the swimmer wins with confetti, a rival ends the race lost.
#include "game/player/finish_line.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/player/race_format.h"
#include "game/session/game_manager.h"
#include "game/world/enemy_movement.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(FinishLine)

namespace {

// The race is over: the rival stops where it is and its race routine with it.
void StopRival(const engine::Ref<EnemyMovement>& rival) {
    // A slot in the rival list may be empty.
    if (!rival) return;
    rival->StopEnemy();
    rival->StopAllRoutines();
}

}  // namespace

void FinishLine::Reflect(engine::TypeBuilder<FinishLine>& t) { t.Field("box", &FinishLine::box); }

void FinishLine::Awake() {
    if (!box) box = gameObject->GetComponent<engine::BoxCollider>();
    // The arrival is noticed only through OnTriggerEnter, so the box has to be a trigger whatever
    // the scene set.
    if (box && !box->isTrigger) box->isTrigger = true;
}

void FinishLine::OnTriggerEnter(const engine::Collider& other) {
    GameManager* session = GameManager::Instance();
    // Arrivals count only while a run is on, so once the session is marked ended, a later swimmer
    // or rival cannot change the result.
    if (!session || !session->isGameStarted || session->isGameEnded) return;
    const engine::GameObject& arriving = *other.gameObject;
    // Body and hand count alike, so a hand that reaches the line first already wins.
    if (arriving.CompareTag("Player") || arriving.CompareTag("Hand")) {
        session->FinishGame(true, Enums::OBSTACLE::NONE);
        // The collider may have no rigidbody; when it has one, its speed is cleared so that it
        // does not drift on past the line.
        if (engine::Rigidbody* body = other.AttachedRigidbody())
            body->velocity = engine::Vec3(0.0f);
        if (ResourceManager* world = ResourceManager::Instance())
            world->SpawnConfetti(transform->Position());
    } else if (arriving.CompareTag("Enemy")) {
        if (const ResourceManager* world = ResourceManager::Instance()) {
            // A six-swimmer stage stops every rival in the list, a duel only its single one, and
            // other stages stop none. This happens before FinishGame.
            if (race_format::IsSixSwimmerStage()) {
                for (const engine::Ref<EnemyMovement>& rival : world->enemyMove) StopRival(rival);
            } else if (race_format::IsDuelStage()) {
                StopRival(world->_enemyMove);
            }
        }
        session->FinishGame(false, Enums::OBSTACLE::RACE);
        if (engine::Rigidbody* body = other.AttachedRigidbody())
            body->velocity = engine::Vec3(0.0f);
    }
}
