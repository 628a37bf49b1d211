// The gem's set-up and sparkle, its lane keeping, the pickup and the count that follows it.
#include "game/world/gem.h"

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/template.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/core/constants.h"
#include "game/core/qe_log.h"
#include "game/player/move_tap.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/world/animation_object_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/particle_manager.h"
#include "game/world/resource_manager.h"

// Runs one collectable gem from set-up to pickup and back. Update keeps it in the player's lane
// while it waits for a touch; a touch during a race starts the flight and hands the counting to a
// routine on the game session. That routine adds to the saved and stage totals, plays the effects
// and returns the gem to firstPos. Two flags guard the count: alreadyCollected lasts until the
// next Update, taken_ until the gem is enabled or reset.
TL_REGISTER_COMPONENT(Gem)

namespace {

constexpr float BOX_SIZE = 0.4f;
const engine::Vec3 SPARKLE_AT(0.0f, -0.15f, 0.0f);
// The pickup flies to this point beside and above the swimmer.
const engine::Vec3 FLIGHT_OFFSET(-1.0f, 1.0f, 0.0f);
constexpr int PICKUP_VIBRATION_MS = 50;
constexpr float BURST_LIFETIME = 0.75f;
// The gem goes back to its place just after its pop-out has passed its largest size.
constexpr float RETURN_AFTER = 0.21f;

// Slot 0 holds the character being played, so the gem follows whichever one was chosen.
const MoveTap* Player() {
    const ResourceManager* world = ResourceManager::Instance();
    return world ? world->playerMove[0].Get() : nullptr;
}

}  // namespace

void Gem::Reflect(engine::TypeBuilder<Gem>& t) {
    t.Field("box", &Gem::box)
        .Field("firstPos", &Gem::firstPos)
        .Field("alreadyCollected", &Gem::alreadyCollected);
}

// Showing the gem again makes it collectable again.
void Gem::OnEnable() { taken_ = false; }

void Gem::Start() {
    if (!box) box = gameObject->GetComponent<engine::BoxCollider>();
    // The trigger flag, centre and size are forced here, whatever the template's box says.
    if (box) {
        box->isTrigger = true;
        box->center = engine::Vec3(0.0f);
        box->size = engine::Vec3(BOX_SIZE);
    }
    StartRoutine(Sparkle());
    // The return point is recorded once, in local space, so both returns must use
    // SetLocalPosition.
    firstPos = transform->LocalPosition();
}

engine::Routine Gem::Sparkle() {
    const std::string path = std::string(Const::PARTICLE_PATH) + "sparkle";
    const auto source = engine::Assets().Load<engine::Template>(path);
    if (!source) {
        QeLog::W("This Path: " + path + " may not be found, therefore return null");
        co_return;
    }
    const engine::Ref<engine::GameObject> sparkle = engine::Instantiate(*source, transform);
    if (!sparkle) co_return;
    sparkle->transform.SetLocalPosition(SPARKLE_AT);
    sparkle->transform.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    co_await engine::NextPhysicsStep();
    // Placed a second time after the physics step. The sparkle may have been destroyed during the
    // wait, hence the new test.
    if (sparkle) sparkle->transform.SetLocalPosition(SPARKLE_AT);
}

void Gem::Update() {
    if (const MoveTap* player = Player()) {
        const engine::Vec3 at = transform->Position();
        // Only z follows the player; x and y are kept, which leaves the flight's motion in those
        // axes alone.
        transform->SetPosition(engine::Vec3(at.x, at.y, player->transform->Position().z));
    }
    alreadyCollected = false;
}

void Gem::OnTriggerEnter(const engine::Collider& other) {
    if (!other.gameObject->CompareTag("Player")) return;
    const GameManager* session = GameManager::Instance();
    if (session && session->isGameStarted && !session->isGameEnded) GetDiamond();
}

// The first touch sets both flags. A second in the same frame finds alreadyCollected and hides the
// gem; one in a later frame finds it cleared, stops at taken_ and changes nothing.
void Gem::GetDiamond() {
    if (alreadyCollected) {
        gameObject->SetActive(false);
        return;
    }
    if (taken_) return;
    alreadyCollected = true;
    taken_ = true;
    // The target is fixed at the touch: a player at (5, 0, 2) sends the gem to (4, 1, 2).
    if (const MoveTap* player = Player())
        engine::tween::Move(transform, player->transform->Position() + FLIGHT_OFFSET,
                            FLIGHT_SECONDS);
    if (GameManager* session = GameManager::Instance())
        session->StartRoutine(_GetDiamond(this, FLIGHT_SECONDS));
}

engine::Routine Gem::_GetDiamond(engine::Ref<Gem> gem, float secWait) {
    co_await engine::WaitSeconds(secWait);
    engine::Platform().vibration.Vibrate(PICKUP_VIBRATION_MS);
    if (GameManager* session = GameManager::Instance()) {
        // Counted before the gem is tested, so a gem destroyed in flight still adds to both
        // totals.
        if (session->saveData) session->saveData->Gem(session->saveData->Gem() + 1);
        ++session->gemOnStage;
    }
    if (!gem) co_return;
    if (ParticleManager* effects = ParticleManager::Instance())
        effects->InstantiateVfx("Gem_particle", gem->transform->Position(), BURST_LIFETIME);
    // Comes after the totals have changed, so the display is refreshed with the new count
    // available.
    if (UIManager* ui = UIManager::Instance()) ui->UpdateGem();
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::GEM);
    Anim::AnimationObjectManager::Shrinked(*gem->transform, POP_SECONDS, false);
    co_await engine::WaitSeconds(RETURN_AFTER);
    // Runs about 0.31 seconds after the touch: 0.1 of flight, then 0.21 of waiting.
    if (gem) gem->transform->SetLocalPosition(gem->firstPos);
}

void Gem::ResetGem() {
    taken_ = false;
    StopAllRoutines();
    // An unfinished flight would otherwise go on moving the gem after it is put back.
    engine::tween::KillTweensOf(gameObject);
    // Before its first frame the gem is still where it was authored, and firstPos is not
    // known yet.
    if (HasStarted()) transform->SetLocalPosition(firstPos);
    Anim::AnimationObjectManager::Growth(*transform, engine::Vec3(1.0f), POP_SECONDS, false);
}
