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
#include "game/services/sdk_controller.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(UIManager)

using Enums::UISTATE;

namespace {

// An empty slot (a screen whose template is missing) is skipped rather than dereferenced.
void Show(const engine::Ref<engine::GameObject>& screen, bool shown) {
    if (screen) screen->SetActive(shown);
}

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
    bootStarted_ = true;
    StartRoutine(Preload());
}

void UIManager::Init() { StartRoutine(Preload()); }

engine::Routine UIManager::LoadScreen(std::string_view name, engine::Ref<engine::GameObject>& field,
                                      bool active) {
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
    missingScreens.clear();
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
        std::string names;
        for (const std::string& name : missingScreens)
            names += (names.empty() ? "" : ", ") + std::string(Const::UI_PATH) + name;
        if (screensRequired) {
            // Every later step needs the screens; stopping here beats failing somewhere later.
            engine::log::Error("Missing screen template(s): " + names +
                               ". The game cannot run without its screens.");
            bootFailed = true;
            engine::Platform().quit.Request();
            co_return;
        }
        engine::log::Warning("Missing screen template(s): " + names +
                             ". The game goes on without them.");
    }

    // The screens' controllers are taken two per physics step; the controllers land with their
    // screens, the pacing is kept so the boot's timing does not change when they do.
    for (int pair = 0; pair < 5; ++pair) co_await engine::NextPhysicsStep();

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

    UpdateGem();
    // The first stage is built behind the loading screen.
    if (GameManager* session = GameManager::Instance())
        co_await session->StartRoutine(session->StartGame());

    UIState(UISTATE::MENU, 0.34f);
    Show(gem, true);
    canPressed = true;
    firstTutor = engine::Prefs().GetInt("FirstTutorial", 0) == 0;
    co_await engine::WaitSeconds(0.34f);

    // The trailer panel draws above every screen.
    if (SDKController* services = SDKController::Instance(); services && services->cpVideo)
        services->cpVideo->transform->SetAsLastSibling();
}

// ---- State switch ----------------------------------------------------------------------------

void UIManager::UIState(UISTATE state, float duration) {
    canPressed = false;
    if (SDKController* services = SDKController::Instance()) services->HideCPVideo();
    engine::Ref<UIManager> self = this;
    Quarvel::Chronos::WaitOnRealtimeSecond(
        [self, state] {
            if (self) self->EnterState(state);
        },
        duration);
}

void UIManager::EnterState(UISTATE state) {
    engine::Time& time = engine::GameTime();
    switch (state) {
        case UISTATE::MENU:
            // A new restore routine at each entry, beside any still running.
            if (GameManager* session = GameManager::Instance(); session && session->saveData)
                StartRoutine(session->saveData->RestoreRoutine());
            if (SDKController* services = SDKController::Instance()) services->ShowCPVideo();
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
            Show(mainMenu, false);
            Show(gameplay, true);
            Show(lose, false);
            break;
        case UISTATE::LEAVE:
            Show(leaveConfirm, true);
            break;
        case UISTATE::SKIN_SELECTION:
            Show(mainMenu, false);
            Show(gameplay, false);
            Show(skinSelect, true);
            break;
        case UISTATE::WIN:
            time.timeScale = 1.0f;
            Show(gameplay, false);
            Show(win, true);
            Show(pause, false);
            break;
        case UISTATE::LOSE:
            time.timeScale = 1.0f;
            Show(gameplay, false);
            Show(lose, true);
            Show(pause, false);
            break;
        case UISTATE::DAILY:
            Show(daily, true);
            break;
        case UISTATE::PAUSE:
            time.timeScale = 0.0f;
            if (GameManager* session = GameManager::Instance()) session->isGamePaused = true;
            Show(pause, true);
            break;
    }
    currState = state;
    canPressed = true;
}

// ---- Per frame -------------------------------------------------------------------------------

void UIManager::Update() {
    const engine::Input& input = engine::World::Current().input;
    if (input.BackPressedThisFrame() && canPressed) OnBackKey();

    if (input.PointerPressedThisFrame()) {
        Show(tutorial, false);
        timerTutorial = 0.0f;
    }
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
    if (tutorial && tutorial->ActiveSelf() && currState != UISTATE::INGAME)
        tutorial->SetActive(false);
}

void UIManager::OnBackKey() {
    switch (currState) {
        case UISTATE::MENU:
            UIState(UISTATE::LEAVE, 0.0f);
            break;
        default:
            // Every other screen answers the back key through its own controller.
            break;
    }
}

// ---- Tutorial, forwarding --------------------------------------------------------------------

void UIManager::FirstTutorial(bool act) {
    if (tutorialCount >= 3) return;
    engine::Time& time = engine::GameTime();
    if (act) {
        time.timeScale = 0.0f;
    } else {
        time.timeScale = 1.0f;
        ++tutorialCount;
    }
    if (tutorialCount == 2) {
        // From the next run on the tutorial is off; flushed at once so a kill does not undo it.
        engine::Prefs().SetInt("FirstTutorial", 1);
        engine::Prefs().Flush();
    }
    Show(firstTutorial, act);
}

void UIManager::StartTransition() { Show(transition, true); }

void UIManager::UpdateGem() {}
void UIManager::UpdateGemBuySkin() {}
void UIManager::UpdateGemIncreasing(int) {}
void UIManager::DieReason(Enums::OBSTACLE) {}
void UIManager::DailyTimer(const std::string&) {}
void UIManager::UpdateDaily() {}
void UIManager::ResetDaily() {}
void UIManager::UpdateUIMenu() {}
