// Easing curves: how a tween's progress through its duration maps onto its value.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

enum class Ease : uint8_t { LINEAR, IN_SINE, OUT_SINE, IN_QUAD, OUT_QUAD };

// What a tween uses when none is set (sequences use LINEAR, so their children keep their own).
constexpr Ease DEFAULT_EASE = Ease::OUT_QUAD;

namespace detail {
// sin(x * pi / 2) for x in [0, 1] by its series up to the 11th power (off by under 1e-7), so a
// sine ease costs a few multiplies and no call into the maths library.
constexpr float QuarterSine(float x) {
    const float y = x * (PI * 0.5f);
    const float y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6.0f +
                             y2 * (1.0f / 120.0f +
                                   y2 * (-1.0f / 5040.0f +
                                         y2 * (1.0f / 362880.0f + y2 * (-1.0f / 39916800.0f))))));
}
}  // namespace detail

// The eased fraction for a time fraction `t` in [0, 1]; every curve maps 0 to 0 and 1 to 1.
// Inline: it runs for every tween on every frame.
constexpr float EvaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:  // 1 - cos(t pi/2)
            return 1.0f - detail::QuarterSine(1.0f - t);
        case Ease::OUT_SINE:
            return detail::QuarterSine(t);
        case Ease::IN_QUAD:
            return t * t;
        case Ease::OUT_QUAD:
            return t * (2.0f - t);
    }
    return t;
}

}  // namespace engine
