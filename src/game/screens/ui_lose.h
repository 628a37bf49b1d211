// The lose screen: why the swimmer died and how far it got, one revive per run for a rewarded
// advert, and the way back to the menu.
#pragma once

#include <array>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/enums.h"

class UILose : public engine::Component {
    TL_COMPONENT(UILose)
public:
    // Taken from the screen's object when not set.
    engine::Ref<engine::Animator> anim;
    // Both return to the menu; [0] is hidden while the revive offer shows.
    std::array<engine::Ref<engine::Button>, 2> retry;
    engine::Ref<engine::Button> revive;
    engine::Ref<engine::Text> stageProgression;  // percent + "% COMPLETE"
    engine::Ref<engine::Text> dieReasonText;
    // Death pictures, one shown at a time.
    std::array<engine::Ref<engine::GameObject>, 5> dieReason;
    engine::Ref<engine::GameObject> adsReady;  // the revive offer (holds `revive`)
    // Retry is allowed; false for the first 2.5 s of the screen.
    bool canBack = false;
    // The revive offer was made in this run; the MENU entry clears it.
    bool isRevived = false;
    Enums::OBSTACLE obstacle = Enums::OBSTACLE::NONE;

    void Awake() override;
    // Each time the screen shows it opens again: the world stays clear for a beat, so the
    // death (the hit, the slump) plays in view, and then the dim and the panel come in. The
    // panel waits below the screen meanwhile, so a tap meant for the swimmer presses nothing.
    void OnEnable() override;
    static constexpr const char* OPEN_STATE = "OpenLose";

    // The picture and message for what killed the swimmer; called just before the screen opens.
    void DieReason(Enums::OBSTACLE obs);
    void EnableUILose();
    // Also the back key, gated the same way.
    void Retry();
    // As on the win screen: on the way back to the menu, every third ready one.
    void ShowInterstitial();
    void Revive();
    // What a rewarded advert watched to the end does: back into the run where it ended.
    void ReviveEarned();

    // The share of the course covered, as the screen shows it: d / length × 100 truncated, 0 for
    // a course of no length (an environment not loaded), never above 100.
    static int CompletePercent(float distance, float length);

    static void Reflect(engine::TypeBuilder<UILose>& t);
};
