#include "game/app/game_boot.h"

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/screens/ui_manager.h"

namespace game {

namespace {
bool sceneMissing = false;
}

void Boot(engine::World& world) {
    sceneMissing = false;
    const auto scene = engine::Assets().Load<engine::Template>(SCENE_PATH);
    if (!scene) {
        engine::log::Error("The game scene \"" + std::string(SCENE_PATH) +
                           "\" is missing or does not load: the game cannot start.");
        sceneMissing = true;
        engine::Platform().quit.Request();
        return;
    }
    // The copy's hooks run as it is made (the screen manager starts the boot there), with
    // every reference inside the scene already resolved; lifting the objects to the roots
    // afterwards keeps those references and their world placement.
    engine::GameObject* holder = engine::Instantiate(world.scene, *scene);
    const std::vector<engine::Transform*> objects = holder->transform.Children();
    for (engine::Transform* object : objects) object->SetParent(nullptr, true);
    world.scene.Destroy(holder);
}

int ExitCode() { return sceneMissing || UIManager::bootFailed ? EXIT_MISSING_CONTENT : 0; }

}  // namespace game
