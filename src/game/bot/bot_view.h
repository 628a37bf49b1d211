// What the bot sees of a race in one frame: only what the screen shows a player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/bot/tap_forecast.h"

namespace game {

// A hazard on screen: a thing that ends the run on contact, a landing marker, a fin.
struct Sighting {
    uint64_t id = 0;  // the same thing keeps its id from frame to frame
    engine::Vec3 position{0.0f};
    // A marker on the water where something is about to come down, not the thing itself, and
    // how large it is drawn (it grows while the throw is in the air).
    bool marker = false;
    float size = 0.0f;
};

struct BotView {
    bool swimmerFound = false;
    double time = 0.0;  // game seconds
    engine::Vec3 swimmer{0.0f};
    // The indicator, as a tap made now would read it.
    TapForecast tap;
    bool alertShown = false;
    // Hazards inside the camera's view.
    std::vector<Sighting> hazards;
};

}  // namespace game
