// The screen state machine and the game's entry point: the boot sequence, screen switches after
// real-time delays, the input gate, the back key, the idle hint and the first-run overlay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/core/enums.h"
#include "game/core/singleton_component.h"
#include "game/screens/ui_daily.h"
#include "game/screens/ui_gem.h"
#include "game/screens/ui_leave_confirmation.h"
#include "game/screens/ui_loading.h"
#include "game/screens/ui_skin_selection.h"
#include "game/screens/ui_transition.h"

class UIMenu;
class UIGameplay;
class UIPause;
class UIWin;
class UILose;

class UIManager : public SingletonComponent<UIManager> {
    TL_COMPONENT(UIManager)
public:
    // Every screen is created as a child of this. Set in the scene.
    engine::Ref<engine::GameObject> canvas;

    // The screens, filled by the boot; a slot stays empty when its template is missing.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> gameplay;
    engine::Ref<engine::GameObject> leaveConfirm;
    engine::Ref<engine::GameObject> skinSelect;
    engine::Ref<engine::GameObject> win;
    engine::Ref<engine::GameObject> lose;
    engine::Ref<engine::GameObject> gem;
    engine::Ref<engine::GameObject> daily;
    engine::Ref<engine::GameObject> transition;
    engine::Ref<engine::GameObject> tutorial;  // idle hint during play
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> vignette;
    engine::Ref<engine::GameObject> firstTutorial;  // first-run tap overlay

    // The screens' controllers, taken from the screens' roots by the boot; empty like their
    // screen when a template is missing.
    engine::Ref<UILoading> uiLoading;
    engine::Ref<UIGem> uiGem;
    engine::Ref<UISkinSelection> uiSkinSelect;
    engine::Ref<UIDaily> uiDaily;
    engine::Ref<UILeaveConfirmation> uiLeaveConf;
    engine::Ref<UITransition> uiTransition;
    // The screens' controllers, taken from their roots by the boot; empty for a screen
    // without one.
    engine::Ref<UIMenu> uiMenu;
    engine::Ref<UIGameplay> uiGameplay;
    engine::Ref<UIWin> uiWin;
    engine::Ref<UILose> uiLose;
    engine::Ref<UIPause> uiPause;

    // Input gate: every button handler and the back key do nothing while it is false. Closed
    // from creation until the end of the boot, and between a UIState request and its entry.
    bool canPressed = false;
    // The first-run tutorial is on for this run (stays on once set).
    bool firstTutor = false;
    // Reads MENU before any state was entered.
    Enums::UISTATE currState = Enums::UISTATE::MENU;
    float timerTutorial = 0.0f;  // seconds of (scaled) idle time towards the idle hint
    int32_t tutorialCount = 0;   // first-run overlay dismissals in this run

    // Set by the scene's author: when a screen template is missing, stop the boot and have the
    // app exit non-zero instead of running a game that has no screens to show.
    bool screensRequired = true;
    // Template names the boot could not load, in boot order.
    std::vector<std::string> missingScreens;
    // Set when a required screen was missing; the app turns it into its exit code.
    static inline bool bootFailed = false;

    // Switches to `state` after `duration` seconds of real time (so also while the game is
    // paused); the input gate is closed until then. A later request does not cancel an earlier
    // one: entries run in the order their delays expire.
    void UIState(Enums::UISTATE state, float duration);

    // Starts the boot again; nothing in the game calls it.
    void Init();
    // The boot sequence: screens, the managers' preloads in their fixed order, the first game,
    // then the menu.
    engine::Routine Preload();

    // Shows (true) or dismisses (false) the first-run overlay; time stands still under it.
    void FirstTutorial(bool act);

    void StartTransition();

    // Forwarding to the screens that show these; nothing happens while a screen is missing.
    void UpdateGem();
    void UpdateGemBuySkin();
    void UpdateGemIncreasing(int gemAmount);
    void DieReason(Enums::OBSTACLE obs);
    void DailyTimer(const std::string& value);
    void UpdateDaily();
    void ResetDaily();
    void UpdateUIMenu();

    void OnEnable() override;
    void Update() override;
    // Sent to the background during play: the pause screen opens.
    void OnApplicationPause(bool paused) override;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    engine::Routine LoadScreen(std::string_view name, engine::Ref<engine::GameObject>& field,
                               bool active);
    void EnterState(Enums::UISTATE state);
    void OnBackKey();

    bool bootStarted_ = false;
};
