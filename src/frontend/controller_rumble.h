// Vibration requests of the game as rumble on every connected controller that has a motor.
#pragma once

#include "engine/platform/vibration.h"

namespace frontend {

class GameControllers;

class ControllerRumble final : public engine::Vibration {
public:
    // `controllers` must outlive this backend.
    explicit ControllerRumble(const GameControllers& controllers) : controllers_(controllers) {}
    void Vibrate(int milliseconds) override;

private:
    const GameControllers& controllers_;
};

}  // namespace frontend
