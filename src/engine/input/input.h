// Pointer and key state for one frame: events queued by the front end or the automation
// driver, latched at the start of the frame.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Input {
public:
    // Queued between frames; take effect at the next BeginFrame. Positions are viewport
    // coordinates: (0, 0) bottom-left, (1, 1) top-right.
    void QueuePointerDown(Vec2 viewportPosition);
    void QueuePointerUp(Vec2 viewportPosition);
    void QueuePointerMove(Vec2 viewportPosition);
    void QueueBack();

    // Latched state of the current frame.
    bool PointerPressedThisFrame() const { return pressed_; }
    bool PointerHeld() const { return held_; }
    bool PointerReleasedThisFrame() const { return released_; }
    Vec2 PointerPosition() const { return position_; }
    bool BackPressedThisFrame() const { return back_; }

    void BeginFrame();
    void EndFrame() {}

private:
    enum class Kind { DOWN, UP, MOVE, BACK };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::vector<Event> queue_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool back_ = false;
    Vec2 position_{0.5f, 0.5f};
};

}  // namespace engine
