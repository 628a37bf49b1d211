// A component that runs a callback in its next Update, as gameplay code calls the world's
// feedback managers from inside a frame.
#pragma once

#include <functional>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game::testing {

class FrameCaller : public engine::Component {
    TL_COMPONENT(FrameCaller)
public:
    std::function<void()> once;
    void Update() override {
        if (once) std::exchange(once, nullptr)();
    }
};

}  // namespace game::testing
