// The boot sequence, the state switch with its entry actions, and the per-frame input steps.
//
//   Boot               Preload, LoadScreen
//   State switch       UIState, EnterState
//   Per frame          Update, OnBackKey
//   Tutorial, forwarding
#include "game/screens/ui_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/chronos.h"
#include "game/core/constants.h"
#include "game/core/pre_loader.h"
#include "game/screens/saved_state.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_gameplay.h"
#include "game/screens/ui_lose.h"
#include "game/screens/ui_menu.h"
#include "game/screens/ui_pause.h"
#include "game/screens/ui_win.h"
#include "game/services/sdk_controller.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

// Boots the game and then drives its screens. Preload creates the screens, collects their
// controllers, runs the managers' preloads, builds the first stage and requests the menu. After
// that a switch has two halves: UIState closes the input gate and schedules EnterState, which
// fills and shows the new state's screens, records the state in currState and opens the gate
// again. Update hands the back key to the current state's controller through OnBackKey and runs
// the idle hint. Screens and controllers can be empty, so they are tested before use.
TL_REGISTER_COMPONENT(UIManager)

using Enums::UISTATE;

namespace {

// An empty slot (a screen whose template is missing) is skipped rather than dereferenced.
void Show(const engine::Ref<engine::GameObject>& screen, bool shown) {
    if (screen) screen->SetActive(shown);
}

// The controller on a screen's root; empty when the screen or its controller is missing.
template <class T>
void TakeController(const engine::Ref<engine::GameObject>& screen, engine::Ref<T>& field) {
    // An empty screen clears the field rather than leaving an earlier controller in it.
    field = screen ? screen->GetComponent<T>() : nullptr;
}

using screen_feedback::Adverts;

}  // namespace

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("canvas", &UIManager::canvas)
        .Field("loadingScreen", &UIManager::loadingScreen)
        .Field("mainMenu", &UIManager::mainMenu)
        .Field("gameplay", &UIManager::gameplay)
        .Field("leaveConfirm", &UIManager::leaveConfirm)
        .Field("skinSelect", &UIManager::skinSelect)
        .Field("win", &UIManager::win)
        .Field("lose", &UIManager::lose)
        .Field("gem", &UIManager::gem)
        .Field("daily", &UIManager::daily)
        .Field("transition", &UIManager::transition)
        .Field("tutorial", &UIManager::tutorial)
        .Field("pause", &UIManager::pause)
        .Field("vignette", &UIManager::vignette)
        .Field("firstTutorial", &UIManager::firstTutorial)
        .Field("uiLoading", &UIManager::uiLoading)
        .Field("uiGem", &UIManager::uiGem)
        .Field("uiSkinSelect", &UIManager::uiSkinSelect)
        .Field("uiDaily", &UIManager::uiDaily)
        .Field("uiLeaveConf", &UIManager::uiLeaveConf)
        .Field("uiTransition", &UIManager::uiTransition)
        .Field("uiMenu", &UIManager::uiMenu)
        .Field("uiGameplay", &UIManager::uiGameplay)
        .Field("uiWin", &UIManager::uiWin)
        .Field("uiLose", &UIManager::uiLose)
        .Field("uiPause", &UIManager::uiPause)
        .Field("canPressed", &UIManager::canPressed)
        .Field("firstTutor", &UIManager::firstTutor)
        .Field("currState", &UIManager::currState)
        .Field("timerTutorial", &UIManager::timerTutorial)
        .Field("tutorialCount", &UIManager::tutorialCount)
        .Field("screensRequired", &UIManager::screensRequired);
}

// ---- Boot ------------------------------------------------------------------------------------

void UIManager::OnEnable() {
    // Only the first enable boots: a screen manager switched off and on again keeps its game.
    if (bootStarted_) return;
    // Set before the routine starts, so an enable that arrives while the boot is still running
    // does not begin a second one.
    bootStarted_ = true;
    StartRoutine(Preload());
}

void UIManager::Init() { StartRoutine(Preload()); }

// The name is a view and the field a reference, and both are used after a suspension. That holds
// because Preload passes string literals and members of this component, which outlive the wait.
engine::Routine UIManager::LoadScreen(std::string_view name, engine::Ref<engine::GameObject>& field,
                                      bool active) {
    // Starts as false so that a load that never calls back counts as missing, just like one that
    // hands over null.
    bool loaded = false;
    co_await Quarvel::PreLoader::Load(
        std::string(Const::UI_PATH) + std::string(name),
        [&](engine::GameObject* screen) {
            field = screen;
            loaded = screen != nullptr;
        },
        canvas.Get(), active);
    if (!loaded) missingScreens.emplace_back(name);
}

engine::Routine UIManager::Preload() {
    // Init can run the boot again, and names left from the earlier run would be reported twice.
    missingScreens.clear();
    // Each load is awaited before the next, so the order of these calls sets the order of the
    // screens under the canvas and with it which draws above which. Only the vignette and the
    // loading screen start active; the others wait until something shows them.
    co_await LoadScreen("Vignette", vignette, true);
    co_await LoadScreen("Loading", loadingScreen, true);
    co_await LoadScreen("MainMenu", mainMenu, false);
    co_await LoadScreen("SkinSelection", skinSelect, false);
    co_await LoadScreen("Gameplay", gameplay, false);
    co_await LoadScreen("Pause", pause, false);
    co_await LoadScreen("Win", win, false);
    co_await LoadScreen("Lose", lose, false);
    co_await LoadScreen("Daily", daily, false);
    co_await LoadScreen("Gem", gem, false);
    // The loading screen covers every screen made so far; the four after it draw above it.
    if (loadingScreen) loadingScreen->transform.SetAsLastSibling();
    co_await LoadScreen("LeaveConfirmation", leaveConfirm, false);
    co_await LoadScreen("Transition", transition, false);
    co_await LoadScreen("Tutorial", tutorial, false);
    co_await LoadScreen("FirstTutorial", firstTutorial, false);

    if (!missingScreens.empty()) {
        // The names keep the boot order: with Pause and Win missing, the text lists Pause first,
        // then a comma and Win, each behind the UI path.
        std::string names;
        for (const std::string& name : missingScreens)
            names += (names.empty() ? "" : ", ") + std::string(Const::UI_PATH) + name;
        if (screensRequired) {
            // Every later step needs the screens; stopping here beats failing somewhere later.
            engine::log::Error("Missing screen template(s): " + names +
                               ". The game cannot run without its screens.");
            // The flag is set before the quit request so that it is already there when the app
            // shuts down. Returning here on the first boot also leaves canPressed false, so the
            // back key stays dead while the app closes.
            bootFailed = true;
            engine::Platform().quit.Request();
            co_return;
        }
        engine::log::Warning("Missing screen template(s): " + names +
                             ". The game goes on without them.");
    }

    // The screens' controllers, two per physics step.
    TakeController(mainMenu, uiMenu);
    TakeController(loadingScreen, uiLoading);
    co_await engine::NextPhysicsStep();
    TakeController(gameplay, uiGameplay);
    TakeController(gem, uiGem);
    co_await engine::NextPhysicsStep();
    TakeController(skinSelect, uiSkinSelect);
    TakeController(daily, uiDaily);
    co_await engine::NextPhysicsStep();
    TakeController(win, uiWin);
    TakeController(leaveConfirm, uiLeaveConf);
    co_await engine::NextPhysicsStep();
    TakeController(lose, uiLose);
    TakeController(transition, uiTransition);
    co_await engine::NextPhysicsStep();
    TakeController(pause, uiPause);

    // The managers' preloads, one after the other, each hosted by its own manager.
    if (AudioManager* sound = AudioManager::Instance())
        co_await sound->StartRoutine(sound->Preload());
    if (GameManager* session = GameManager::Instance())
        co_await session->StartRoutine(session->Preload());
    if (StageManager* stages = StageManager::Instance())
        co_await stages->StartRoutine(stages->Preload());
    if (ResourceManager* world = ResourceManager::Instance()) {
        co_await world->StartRoutine(world->Preload());
        // Behind the world the main camera shows the weather's sky.
        if (world->mainCam) world->mainCam->clearMode = engine::Camera::ClearMode::SKYBOX;
    }
    // Hosted here: the shop's screen is still inactive.
    if (uiSkinSelect) co_await StartRoutine(uiSkinSelect->Preload());

    // Silent until the loading screen has faded: building the stage makes no sound.
    if (AudioManager* sound = AudioManager::Instance(); sound && sound->audioSourceSFX)
        sound->audioSourceSFX->SetVolume(0.0f);
    // Writes the saved count into the counter before the counter is made visible further down.
    UpdateGem();
    // The first stage is built behind the loading screen.
    if (GameManager* session = GameManager::Instance())
        co_await session->StartRoutine(session->StartGame());

    // The fade takes 0.5 s and the menu is requested for 0.34 s, so the menu is up before the
    // loading screen hides and the effects get their volume back.
    if (uiLoading) uiLoading->FadeAnimation();
    UIState(UISTATE::MENU, 0.34f);
    Show(gem, true);
    canPressed = true;
    // A missing key reads as 0, so a player without the setting gets the tutorial. FirstTutorial
    // stores 1 at the second dismissal, which turns this false at the next boot.
    firstTutor = engine::Prefs().GetInt("FirstTutorial", 0) == 0;
    // Matches the delay of the menu request, so the panel is raised at about the time the menu
    // entry shows it.
    co_await engine::WaitSeconds(0.34f);

    // The trailer panel draws above every screen.
    if (SDKController* services = SDKController::Instance(); services && services->cpVideo)
        services->cpVideo->transform->SetAsLastSibling();
}

// ---- State switch ----------------------------------------------------------------------------

void UIManager::UIState(UISTATE state, float duration) {
    // Closed at once so that presses during the delay request nothing more; EnterState opens it
    // again. The gate is not tested here, so a caller that answers input has to test it first.
    canPressed = false;
    if (SDKController* services = SDKController::Instance()) services->HideCPVideo();
    // Every request brings the banner up, and the WIN and LOSE entries take it down again.
    if (AdsManager* ads = Adverts()) ads->ShowBanner();
    engine::Ref<UIManager> self = this;
    // The PAUSE entry and the first-run overlay set timeScale to 0, and a delay in scaled time
    // would never run out under it. The Ref covers a manager destroyed before the delay ends.
    Quarvel::Chronos::WaitOnRealtimeSecond(
        [self, state] {
            if (self) self->EnterState(state);
        },
        duration);
}

void UIManager::EnterState(UISTATE state) {
    engine::Time& time = engine::GameTime();
    // Where a state's controller has an Enable method, it runs before its screen is shown, so the
    // player does not see old contents. A new state should keep that order.
    switch (state) {
        case UISTATE::MENU:
            // A new restore routine at each entry, beside any still running.
            if (GameManager* session = GameManager::Instance(); session && session->saveData)
                StartRoutine(session->saveData->RestoreRoutine());
            // UIState hid the panel when the switch was requested, and this is the one entry that
            // shows it again.
            if (SDKController* services = SDKController::Instance()) services->ShowCPVideo();
            // A new run may offer a revive again.
            if (uiLose) uiLose->isRevived = false;
            if (uiMenu) uiMenu->EnableUIMenu();
            // The menu is reached from several states, such as the leave dialog and the lose
            // screen, so it hides the screens of all the others instead of relying on which one
            // was open.
            Show(leaveConfirm, false);
            Show(skinSelect, false);
            Show(mainMenu, true);
            Show(daily, false);
            Show(gameplay, false);
            Show(win, false);
            Show(lose, false);
            Show(pause, false);
            break;
        case UISTATE::INGAME:
            if (uiGameplay) uiGameplay->EnableUIGameplay();
            Show(mainMenu, false);
            Show(gameplay, true);
            // A revive comes here straight from the lose screen; on a start from the menu it is
            // already hidden.
            Show(lose, false);
            break;
        case UISTATE::LEAVE:
            // The main menu is left showing. The dialog draws above it because the boot created it
            // later.
            Show(leaveConfirm, true);
            break;
        case UISTATE::SKIN_SELECTION:
            if (uiSkinSelect) uiSkinSelect->EnableUISkinSelection();
            Show(mainMenu, false);
            Show(gameplay, false);
            Show(skinSelect, true);
            break;
        case UISTATE::WIN:
            time.timeScale = 1.0f;
            if (AdsManager* ads = Adverts()) ads->HideBanner();
            if (uiWin) uiWin->EnableUIWin();
            Show(gameplay, false);
            Show(win, true);
            Show(pause, false);
            break;
        case UISTATE::LOSE:
            // Reset before EnableUILose, which starts the retry delay with WaitOnSecond and not
            // with the real-time wait UIState uses.
            time.timeScale = 1.0f;
            if (AdsManager* ads = Adverts()) ads->HideBanner();
            if (uiLose) uiLose->EnableUILose();
            Show(gameplay, false);
            Show(lose, true);
            Show(pause, false);
            break;
        case UISTATE::DAILY:
            if (uiDaily) uiDaily->EnableUIDaily();
            Show(daily, true);
            break;
        case UISTATE::PAUSE:
            // The gameplay screen stays up behind the pause screen. The MENU and INGAME cases do
            // not set the scale back, so whoever leaves the pause for them has to do it.
            time.timeScale = 0.0f;
            if (GameManager* session = GameManager::Instance()) session->isGamePaused = true;
            Show(pause, true);
            break;
    }
    // Changed only when the delay has run out: until then Update still acts on the old state.
    currState = state;
    canPressed = true;
}

// ---- Per frame -------------------------------------------------------------------------------

void UIManager::Update() {
    const engine::Input& input = engine::World::Current().input;
    // The gate is tested here, so the menu case of OnBackKey can request a state without a test of
    // its own.
    if (input.BackPressedThisFrame() && canPressed) OnBackKey();

    if (input.PointerPressedThisFrame()) {
        Show(tutorial, false);
        timerTutorial = 0.0f;
    }
    // Idle time counts only in play, with no pointer down and the hint hidden. A press at 3.4 s
    // sets the count back to 0, and a full 3.5 s must pass again. Scaled time adds nothing while
    // timeScale is 0.
    if (!input.PointerHeld() && currState == UISTATE::INGAME && tutorial &&
        !tutorial->ActiveSelf()) {
        timerTutorial += engine::GameTime().deltaTime;
        // Only a press resets the timer, not the hint showing.
        if (timerTutorial >= 3.5f) {
            tutorial->SetActive(true);
            if (SDKController* services = SDKController::Instance())
                services->SendAppEvent("ShowTutorial", "TimeIdle", timerTutorial);
        }
    }
    // Catches play ending without a press, for example through the back key, which would otherwise
    // leave the hint over the next screen.
    if (tutorial && tutorial->ActiveSelf() && currState != UISTATE::INGAME)
        tutorial->SetActive(false);
}

void UIManager::OnBackKey() {
    switch (currState) {
        case UISTATE::MENU:
            // The first back press on the menu opens the dialog and the next one declines it, so
            // the back key alone goes round between the two and does not quit.
            UIState(UISTATE::LEAVE, 0.0f);
            break;
        case UISTATE::LEAVE:
            if (uiLeaveConf) uiLeaveConf->Decline();
            break;
        case UISTATE::SKIN_SELECTION:
            if (uiSkinSelect) uiSkinSelect->BackMenu();
            break;
        case UISTATE::DAILY:
            if (uiDaily) uiDaily->BackMenu();
            break;
        case UISTATE::INGAME:
            if (uiGameplay) uiGameplay->Pause();
            break;
        case UISTATE::WIN:
            if (uiWin) uiWin->NextStage(false);
            break;
        case UISTATE::LOSE:
            if (uiLose) uiLose->Retry();
            break;
        case UISTATE::PAUSE:
            if (uiPause) uiPause->Resume();
            break;
        default:
            // Every other screen answers the back key through its own controller.
            break;
    }
}

void UIManager::OnApplicationPause(bool paused) {
    // Pause does nothing while the input gate is closed; nothing happens on resuming.
    if (paused && currState == UISTATE::INGAME && uiGameplay) uiGameplay->Pause();
}

// ---- Tutorial, forwarding --------------------------------------------------------------------

void UIManager::FirstTutorial(bool act) {
    // This comes before the time scale is touched: after the third dismissal a call with true must
    // not stop time, since the matching call with false would return here too and never start it
    // again.
    if (tutorialCount >= 3) return;
    engine::Time& time = engine::GameTime();
    if (act) {
        time.timeScale = 0.0f;
    } else {
        time.timeScale = 1.0f;
        // Only dismissals count. The first takes the count from 0 to 1, the second to 2, which
        // stores the setting below, and the third to 3, which ends the overlay for this run.
        ++tutorialCount;
    }
    // The count is still 2 when the overlay is shown for the third time, so the same value is then
    // written once more.
    if (tutorialCount == 2) {
        // From the next run on the tutorial is off; flushed at once so a kill does not undo it.
        engine::Prefs().SetInt("FirstTutorial", 1);
        engine::Prefs().Flush();
    }
    Show(firstTutorial, act);
}

void UIManager::StartTransition() {
    // The screen is activated first so that its controller starts on an active object.
    Show(transition, true);
    if (uiTransition) uiTransition->StartTransition();
}

namespace {

// The counter's number, shown without the reward animation.
void ShowGemCount(const engine::Ref<UIGem>& counter, int count) {
    if (counter && counter->gemText) counter->gemText->text = std::to_string(count);
}

}  // namespace

void UIManager::UpdateGem() {
    // Without a save the counter keeps the text it has.
    if (const SaveData* save = screens::Saved()) ShowGemCount(uiGem, save->Gem());
}
void UIManager::UpdateGemBuySkin() {
    // The price is taken off for display only: with 500 gems saved and a price of 200 the counter
    // reads 300, and nothing is written to the save here.
    if (const SaveData* save = screens::Saved())
        ShowGemCount(uiGem, save->Gem() - UISkinSelection::Price(save->UnlockedSkin()));
}
void UIManager::UpdateGemIncreasing(int gemAmount) {
    // The amount goes to the counter's own controller, unlike the two methods above, which write a
    // finished number into its text.
    if (uiGem) uiGem->UpdateGem(gemAmount);
}
void UIManager::DieReason(Enums::OBSTACLE obs) {
    // Has to be called before the LOSE entry, where EnableUILose reads the obstacle stored by this
    // call.
    if (uiLose) uiLose->DieReason(obs);
}
void UIManager::DailyTimer(const std::string& value) {
    if (uiDaily && uiDaily->timer) uiDaily->timer->text = value;
}
void UIManager::UpdateDaily() {
    // Repeats the fill that the DAILY entry does, without a state change or closing the gate.
    if (uiDaily) uiDaily->EnableUIDaily();
}
void UIManager::ResetDaily() {
    if (uiDaily) uiDaily->ResetDaily();
}
void UIManager::UpdateUIMenu() {
    // The same for the menu: its contents are refilled in place, and isRevived is not cleared as
    // it is on a real entry.
    if (uiMenu) uiMenu->EnableUIMenu();
}
