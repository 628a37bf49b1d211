// Delayed actions: run a callback after seconds of game time or of real time, hosted on a
// hidden utility object so the caller owns no timer.
#pragma once

#include <functional>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace Quarvel {

class Chronos : public engine::Component {
    TL_COMPONENT(Chronos)
public:
    // The component that runs every wait; empty before the first wait.
    static inline engine::Ref<Chronos> instance;
    // Set when the first wait completes.
    static inline bool chronosInit = false;

    // `act` runs once, `delay` seconds of game time from now (frozen while the time scale is 0).
    static void WaitOnSecond(std::function<void()> act, float delay);
    // The same in real time, ignoring the time scale.
    static void WaitOnRealtimeSecond(std::function<void()> act, float delay);

    void Awake() override;

    static void ResetForTests();

private:
    static void CheckInit();
    static void IsInitDone();
    engine::Routine _WaitOnSecond(std::function<void()> act, float delay);
    engine::Routine _WaitOnRealtimeSecond(std::function<void()> act, float delay);
};

}  // namespace Quarvel
