/*
 * Queued events wait until BeginFrame replays them in arrival order, so the last one decides
 * position and held state. Press, release and back flags last one frame; held and position carry
 * over.
 */
#include "engine/input/input.h"

namespace engine {

void Input::QueuePointerDown(Vec2 p, bool positional) {
    queue_.push_back({Kind::DOWN, p, positional});
}
void Input::QueuePointerUp(Vec2 p) { queue_.push_back({Kind::UP, p}); }
void Input::QueuePointerMove(Vec2 p) { queue_.push_back({Kind::MOVE, p}); }
void Input::QueueBack() { queue_.push_back({Kind::BACK, {}}); }

void Input::BeginFrame() {
    // held_ is not reset here, since a press must outlast its frame until an UP arrives.
    pressed_ = released_ = back_ = positionless_ = false;
    // A press and release queued for the same frame (a quick tap) both count this frame.
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::DOWN:
                pressed_ = true;
                held_ = true;
                // Only ever set, so a later positional press in the same frame does not clear it.
                if (!e.positional) positionless_ = true;
                position_ = e.position;
                break;
            case Kind::UP:
                released_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case Kind::MOVE:
                position_ = e.position;
                break;
            case Kind::BACK:
                back_ = true;
                break;
        }
    }
    queue_.clear();
}

}  // namespace engine
