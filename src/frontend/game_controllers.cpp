// SDL game controller lifetimes.
#include "frontend/game_controllers.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"

namespace frontend {

GameControllers::~GameControllers() {
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

void GameControllers::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Add(i);
}

void GameControllers::Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as devices come and go, while the instance id stays with a controller
    // as long as it is connected. SDL counts opens of one device, so a second entry would need a
    // second close.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : open_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    open_.push_back(controller);
    const char* name = SDL_GameControllerName(controller);
    engine::log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void GameControllers::Remove(SDL_JoystickID instanceId) {
    const auto it = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
    });
    // An id with no open controller behind it, such as that of a plain joystick, is ignored.
    if (it == open_.end()) return;
    // The handle leaves the list once closed, so the destructor does not close it again.
    SDL_GameControllerClose(*it);
    open_.erase(it);
}

}  // namespace frontend
