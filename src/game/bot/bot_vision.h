// The bot's eyes: fills a BotView from the scene each frame with what is on screen, the
// playing swimmer and its indicator, the alert sign above it, and the hazards and landing
// markers inside the main camera's view that something is drawn for. It reads no stage recipe
// and no trap volume: of a trap it takes only the marker object it shows.
#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "game/bot/bot_view.h"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine
class MoveTap;
class Target;
class AlertScriptHolder;

namespace game {

class BotVision {
public:
    void Look(const engine::World& world, BotView& view);

    // Tags of the things that end a run on contact: the swimmer dies on these.
    static constexpr const char* HAZARD_TAGS[] = {"Obstacles", "Danger"};
    // A marker grows from nothing: below this share of its world scale it is a speck no
    // player picks out of the water.
    static constexpr float MIN_MARKER_SCALE = 0.05f;

private:
    void FindSwimmer();
    void RefreshHazards(const engine::World& world);

    engine::Ref<MoveTap> move_;
    engine::Ref<Target> indicator_;
    engine::Ref<AlertScriptHolder> alert_;
    engine::Ref<engine::Camera> camera_;
    // Hazards are stage content, made when a stage is first shown and never destroyed, so the
    // list is gathered now and then and only their places are read each frame.
    std::vector<engine::Ref<engine::GameObject>> hazards_;
    std::vector<engine::Ref<engine::GameObject>> markers_;
    double hazardsGatheredAt_ = -1.0e9;
};

}  // namespace game
