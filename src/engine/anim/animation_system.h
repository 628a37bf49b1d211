// Advances every animation controller once per frame.
#pragma once

namespace engine {

class AnimationSystem {
public:
    void Advance(float gameDelta);
};

}  // namespace engine
