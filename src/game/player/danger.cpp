// The hazard's loss: a hit effect and a rumble where the swimmer touched, then the session's
// finish with the hazard's kind.
#include "game/player/danger.h"

#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "game/player/move_tap.h"
#include "game/session/game_manager.h"
#include "game/world/particle_manager.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(Danger)

namespace {
constexpr float HIT_LIFETIME = 1.0f;
constexpr int HIT_VIBRATION_MS = 300;
}  // namespace

void Danger::Reflect(engine::TypeBuilder<Danger>& t) {
    t.Field("obstacleType", &Danger::obstacleType).Field("box", &Danger::box);
}

void Danger::Awake() {
    if (!box) box = gameObject->GetComponent<engine::BoxCollider>();
    if (box && !box->isTrigger) box->isTrigger = true;
}

void Danger::OnTriggerEnter(const engine::Collider& other) {
    if (!other.gameObject->CompareTag("Player") && !other.gameObject->CompareTag("Hand")) return;
    const ResourceManager* world = ResourceManager::Instance();
    const MoveTap* swimmer = world ? world->playerMove[0].Get() : nullptr;
    if (swimmer && swimmer->invincible) return;
    GameManager* session = GameManager::Instance();
    if (!session || !session->isGameStarted || session->isGameEnded) return;
    // Before the finish, which rumbles once more. At the middle of the body or hand that
    // touched: the swimmer's pivot lies under the water, which would hide the burst.
    if (ParticleManager* effects = ParticleManager::Instance())
        effects->InstantiateVfx("Hit", other.WorldCenter(), HIT_LIFETIME);
    engine::Platform().vibration.Vibrate(HIT_VIBRATION_MS);
    session->FinishGame(false, obstacleType);
}
