// The game controllers plugged in now, opened as they arrive and closed as they leave.
#pragma once

#include <SDL.h>

#include <vector>

namespace frontend {

class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens the ones already present (SDL also announces them as added).
    void OpenAll();
    // `deviceIndex` from SDL_CONTROLLERDEVICEADDED; a controller already open is not doubled.
    void Add(int deviceIndex);
    // `instanceId` from SDL_CONTROLLERDEVICEREMOVED.
    void Remove(SDL_JoystickID instanceId);

    const std::vector<SDL_GameController*>& Open() const { return open_; }

private:
    std::vector<SDL_GameController*> open_;
};

}  // namespace frontend
