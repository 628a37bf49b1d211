// What a tap made now would read. The frame that reads a tap runs the swimmer's step before the
// indicator's tween moves the mask, so the tap sees the mask where it stands between frames;
// only a combo break for a missed indicator cycle, made by that same step just before it reads
// the tap, first puts the mask back at the bottom.
#pragma once

class MoveTap;
class Target;

namespace game {

struct TapForecast {
    // The swimmer reads a tap now: its indicator is shown and the session runs (the indicator is
    // hidden through the reset pose, a jump's charge and rise, after a tap in the air, death
    // and the finish, when taps are ignored).
    bool read = false;
    float grade = 0.0f;  // the indicator fraction the tap would be graded by
};

// `target` is the swimmer's indicator; null forecasts no tap.
TapForecast ForecastTap(const MoveTap& move, const Target* target);

// The indicator of a swimmer (the first Target among its children), or null.
Target* IndicatorOf(const MoveTap& move);

}  // namespace game
