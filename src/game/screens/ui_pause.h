// The pause screen: resume after a 3-2-1 countdown in real time, or abandon the stage for the
// menu.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class UIPause : public engine::Component {
    TL_COMPONENT(UIPause)
public:
    engine::Ref<engine::Animator>
        anim;  // taken from the screen's object when not set; "ClosePause"
    engine::Ref<engine::Button> resume;
    engine::Ref<engine::Button> home;
    engine::Ref<engine::Text> countdownText;  // hidden except during the countdown
    int32_t countdown = 0;                    // the digit on display

    void Awake() override;
    // Each time the screen shows, its opening animation plays again ("ClosePause" left it
    // closed).
    void OnEnable() override;
    static constexpr const char* OPEN_STATE = "OpenPause";

    // Starts the countdown; play goes on three seconds later. Also the back key while paused.
    void Resume();
    // Leaves the stage for the menu, behind the transition.
    void Home();

    static void Reflect(engine::TypeBuilder<UIPause>& t);

private:
    // Real-time waits and tweens: the time scale is 0 while it runs.
    engine::Routine Countdown();
};
