// The descriptor of one environment (the scenery of a course): where racers start, where the
// finish is, the stage number board and the night lighting with its buoys.
#pragma once

#include <string>
#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "game/world/buoy.h"

class Environment : public engine::Component {
    TL_COMPONENT(Environment)
public:
    engine::Ref<engine::TextMesh> stageText;
    // Racers are placed relative to this point; the start of the progress queries.
    engine::Ref<engine::GameObject> playerSpawn;
    // The finish point of the progress queries and the confetti; it carries the finish trigger.
    engine::Ref<engine::GameObject> finishLine;
    // Shown or hidden as a whole; may be unset (then the buoys are left alone too).
    engine::Ref<engine::GameObject> lighting;
    // In order; an empty slot ends the list for EnableLight.
    std::vector<engine::Ref<Buoy>> buoy;

    // Writes `txt` on the board, when there is one.
    void ChangeStageText(const std::string& txt);
    // The night lighting and the buoys' lamps on (true) or off.
    void EnableLight(bool enable);

    static void Reflect(engine::TypeBuilder<Environment>& t) {
        t.Field("stageText", &Environment::stageText)
            .Field("playerSpawn", &Environment::playerSpawn)
            .Field("finishLine", &Environment::finishLine)
            .Field("lighting", &Environment::lighting)
            .Field("buoy", &Environment::buoy);
    }
};
