// Pointer and key state for one frame: events queued by the front end or the automation
// driver, latched at the start of the frame.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Input {
public:
    // Queued between frames; take effect at the next BeginFrame. Positions are viewport
    // coordinates: (0, 0) bottom-left, (1, 1) top-right. A press with `positional` false stands
    // for a key or controller button acting as the pointer: it has no place on the screen of
    // its own, and `viewportPosition` is only where the pointer is left (its last place).
    void QueuePointerDown(Vec2 viewportPosition, bool positional = true);
    void QueuePointerUp(Vec2 viewportPosition);
    void QueuePointerMove(Vec2 viewportPosition);
    void QueueBack();

    // Latched state of the current frame.
    bool PointerPressedThisFrame() const { return pressed_; }
    bool PointerHeld() const { return held_; }
    bool PointerReleasedThisFrame() const { return released_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackPressedThisFrame() const { return back_; }
    // A press this frame came from a key or button, so a rule about where on the screen a
    // press lands does not apply to it.
    bool PositionlessPressThisFrame() const { return positionless_; }

    void BeginFrame();
    void EndFrame() {}

private:
    enum class Kind { DOWN, UP, MOVE, BACK };
    struct Event {
        Kind kind;
        Vec2 position;
        bool positional = true;
    };
    std::vector<Event> queue_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool back_ = false;
    bool positionless_ = false;
    Vec2 position_{0.5f, 0.5f};
};

}  // namespace engine
