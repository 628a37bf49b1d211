// Turns SDL events into the engine's pointer and back events (viewport coordinates, (0, 0)
// bottom-left) and into the few things only the window can act on.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/math.h"
#include "frontend/display_metrics.h"

namespace engine {
class Input;
}

namespace frontend {

enum class WindowCommand {
    NONE,
    QUIT,
    TOGGLE_FULLSCREEN,
    PAUSE,   // focus lost or minimised (sent once per pause)
    RESUME,  // focus back
    CONTROLLER_ADDED,
    CONTROLLER_REMOVED,
};

struct MappedEvent {
    WindowCommand command = WindowCommand::NONE;
    int device = -1;  // CONTROLLER_ADDED: joystick device index; REMOVED: instance id
};

class InputMapper {
public:
    // Queues what `event` means for the game into `input` and says what the window must do.
    MappedEvent Map(const SDL_Event& event, const DisplayMetrics& metrics, engine::Input& input);

    // Where a key or button tap leaves the pointer: the last pointer position, else the screen
    // centre. Such a press is marked as having no position (Input::PositionlessPressThisFrame).
    engine::Vec2 TapPosition() const { return lastPointer_.value_or(engine::Vec2{0.5f, 0.5f}); }
    bool PointerDown() const { return pointerDown_; }
    bool Paused() const { return paused_; }

private:
    // `positional` false for a key or button: the press has no place on the screen.
    void Down(engine::Input& input, engine::Vec2 at, bool positional = true);
    void Up(engine::Input& input, engine::Vec2 at);
    MappedEvent Pause(engine::Input& input);
    MappedEvent Resume();

    std::optional<engine::Vec2> lastPointer_;
    bool pointerDown_ = false;
    // Which source holds the pointer down, so a key release does not end a mouse drag.
    enum class Holder { NONE, MOUSE, FINGER, KEY, BUTTON } holder_ = Holder::NONE;
    SDL_FingerID finger_ = 0;
    bool paused_ = false;
};

}  // namespace frontend
