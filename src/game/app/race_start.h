// Starts a stage the way the menu's play button starts a run, without the menu: for the
// `tideline race STAGE` developer command and for the bot, which races a stage many times.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "game/core/enums.h"

namespace engine {
class World;
}

namespace game {

// Zone and weather that a player reaching `stage` without a loss has: the zone advances every
// five stages (POOL, OCEAN, POOL, ...), the weather with every win (SUNNY, EVENING, NIGHT, ...).
Enums::ZONE ZoneOfStage(int stage);
int WeatherOfStage(int stage);
// The zone level (`SaveData.Theme`) of a player there: 1 on stages 1-5, 2 on 6-10, ...
int ThemeOfStage(int stage);

class RaceStart : public engine::Component {
    TL_COMPONENT(RaceStart)
public:
    // Stage to start on its own once the boot has opened the menu; 0: wait for Begin.
    int stageOnBoot = 0;
    // Zone (Enums::ZONE) and weather (Enums::WEATHER) to store for the run in place of those
    // the progression gives the stage, as a stored value would (the river, rain and fog are
    // reached no other way); 0: the progression's.
    int zone = 0;
    int weather = 0;
    // The stage of the last Begin, and whether its run has been started.
    int stage = 0;
    bool started = false;

    // Puts the progress at `stage` (stage number, zone and weather, stored as a win would
    // store them), resets and starts the session as between two runs, then starts the run as
    // the play button does. `started` turns true when the run is on, some frames later.
    void Begin(int stage);

    // The boot has run its course: the input gate is open, so the menu's play button could
    // be pressed.
    static bool BootDone();

    void Update() override;

    static void Reflect(engine::TypeBuilder<RaceStart>& t);

private:
    engine::Routine Run(int stageNumber);
    // The rivals the stage shows: the five race rivals of a six-swimmer stage, the duel rival.
    static void StartRivals(int stageNumber);
};

// Adds a RaceStart to `world` that starts `stage` once the boot has opened the menu, in `zone`
// and `weather` when they are not 0.
RaceStart* StartRaceAfterBoot(engine::World& world, int stage, int zone = 0, int weather = 0);

}  // namespace game
