// Runs every live tween once per frame.
#pragma once

namespace engine {

class TweenSystem {
public:
    void Advance(float gameDelta, float realDelta);
};

}  // namespace engine
