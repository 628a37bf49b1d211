// The managers of the game scene that a benchmark of stages, environments or rivals needs, on
// the objects the game finds them by name, in a world without screens.
//
// The screen manager is there too, switched off before its first enable: the managers ask for
// it (gem counts, tutorials), and the one their look-up would make otherwise goes looking for
// screen templates under a canvas this world does not have, and logs an error for each run.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/resource_manager.h"

namespace bench {

struct GameManagers {
    GameManager* session = nullptr;
    StageManager* stages = nullptr;
    ResourceManager* resources = nullptr;
    UIManager* screens = nullptr;  // idle: no screens, no boot of its own
};

inline UIManager* AddIdleScreenManager(engine::World& world) {
    engine::GameObject* holder = world.scene.CreateUnconstructed("UIManager");
    UIManager* screens = holder->AddComponent<UIManager>();
    screens->SetEnabled(false);
    world.scene.FinishConstruction(*holder);
    return screens;
}

inline GameManagers AddGameManagers(engine::World& world) {
    GameManagers managers;
    managers.screens = AddIdleScreenManager(world);
    managers.session = world.scene.CreateObject("GameManager")->AddComponent<GameManager>();
    managers.stages = world.scene.CreateObject("StageManager")->AddComponent<StageManager>();
    managers.resources =
        world.scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    return managers;
}

}  // namespace bench
