// Reading the screen for the bot.
#include "game/bot/bot_vision.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "game/player/alert_script_holder.h"
#include "game/player/move_tap.h"
#include "game/player/target.h"
#include "game/player/traps.h"
#include "game/world/resource_manager.h"

namespace game {

namespace {
// How often the list of hazards is gathered again: a player's glance, not a frame.
constexpr double GATHER_EVERY_SECONDS = 1.0;

// Tests one point, not the object's extent: x and y are fractions of the screen from 0 to 1, z
// must lie strictly between the clip planes. A large hazard whose origin is off screen does not
// count.
bool InView(const engine::Camera& camera, const engine::Vec3& at) {
    const engine::Vec3 v = camera.WorldToViewportPoint(at);
    return v.z > camera.nearClip && v.z < camera.farClip && v.x >= 0.0f && v.x <= 1.0f &&
           v.y >= 0.0f && v.y <= 1.0f;
}
// Ids follow the order objects were made in, so a run decides the same way every time.
uint64_t SightingId(engine::ObjectId id) {
    // The generation fills the high half: generation 2, index 7 gives 0x200000007, so two ids that
    // share an index but not a generation stay apart.
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}
// Something drawn: a volume alone, however tagged, is nothing a player can see.
bool Drawn(const engine::GameObject& object) {
    return object.GetComponentInChildren<engine::MeshRenderer>(true) ||
           object.GetComponentInChildren<engine::SpriteRenderer>(true);
}

}  // namespace

// Keeps the mover, indicator and alert as one set taken from player 0; when the mover goes away,
// all three are emptied together.
void BotVision::FindSwimmer() {
    const ResourceManager* world = ResourceManager::Instance();
    MoveTap* move = world ? world->playerMove[0].Get() : nullptr;
    // The second test searches again while a mover is there without an indicator, even though the
    // mover itself has not changed.
    if (move != move_.Get() || (move && !indicator_)) {
        move_ = move;
        indicator_ = move ? IndicatorOf(*move) : nullptr;
        alert_ = move ? move->gameObject->GetComponentInChildren<AlertScriptHolder>(true) : nullptr;
    }
    if (!camera_ && world) camera_ = world->mainCam;
}

// Rebuilds both lists from scratch, with no test of the camera's view; Look does that each frame
// on the current positions.
void BotVision::RefreshHazards(const engine::World& world) {
    hazards_.clear();
    for (const char* tag : HAZARD_TAGS)
        for (engine::GameObject* object : world.scene.FindWithTag(tag))
            if (Drawn(*object)) hazards_.push_back(object);
    markers_.clear();
    for (const Traps* trap : world.scene.FindAllActive<Traps>())
        if (trap->indicator && Drawn(*trap->indicator)) markers_.push_back(trap->indicator);
    hazardsGatheredAt_ = world.time.time;
}

// Writes every field of `view`, so the caller can reuse one BotView from frame to frame.
void BotVision::Look(const engine::World& world, BotView& view) {
    FindSwimmer();
    view.time = world.time.time;
    view.swimmerFound = static_cast<bool>(move_);
    view.tap = move_ ? ForecastTap(*move_, indicator_.Get()) : TapForecast{};
    view.swimmer = move_ ? move_->transform->Position() : engine::Vec3(0.0f);
    view.alertShown = alert_ && alert_->gameObject->ActiveInHierarchy();

    // The starting value of -1.0e9 makes the first look gather at once. After a gathering at 12.0
    // s the next comes at 13.0 s or later, so a new object can go unlisted for about a second.
    if (world.time.time - hazardsGatheredAt_ >= GATHER_EVERY_SECONDS) RefreshHazards(world);
    view.hazards.clear();
    if (!camera_) return;
    for (const engine::Ref<engine::GameObject>& hazard : hazards_) {
        // The list can be a second old, so an entry may since have been destroyed or switched off.
        if (!hazard || !hazard->ActiveInHierarchy()) continue;
        const engine::Vec3 at = hazard->transform.Position();
        if (InView(*camera_, at)) view.hazards.push_back({SightingId(hazard.Id()), at});
    }
    for (const engine::Ref<engine::GameObject>& marker : markers_) {
        if (!marker || !marker->ActiveInHierarchy()) continue;
        const engine::Vec3 scale = marker->transform.LossyScale();
        // The narrower horizontal side decides, and abs keeps a mirrored scale from counting as
        // negative: x 0.5 and z -0.03 give 0.03, below the limit, so the marker is skipped.
        const float size = std::min(std::abs(scale.x), std::abs(scale.z));
        if (size < MIN_MARKER_SCALE) continue;
        const engine::Vec3 at = marker->transform.Position();
        if (InView(*camera_, at))
            view.hazards.push_back({SightingId(marker.Id()), at, true, size});
    }
}

}  // namespace game
