// The pause screen's buttons and its resume countdown.
#include "game/screens/ui_pause.h"

#include <string>

#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"

// Takes the player out of a pause, either back into play or out to the menu. Resume closes the
// shared press gate and starts Countdown, which ticks in real time and then restores the time
// scale, the gate, the pause flag and the INGAME state. Home skips the countdown, restores the
// time scale at once and leaves through the transition.
TL_REGISTER_COMPONENT(UIPause)

using Enums::UISTATE;

void UIPause::Reflect(engine::TypeBuilder<UIPause>& t) {
    t.Field("anim", &UIPause::anim)
        .Field("resume", &UIPause::resume)
        .Field("home", &UIPause::home)
        .Field("countdownText", &UIPause::countdownText)
        .Field("countdown", &UIPause::countdown);
}

void UIPause::Awake() {
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
    if (resume) resume->onClick.AddListener([this] { Resume(); });
    if (home) home->onClick.AddListener([this] { Home(); });
}

void UIPause::OnEnable() {
    if (anim && anim->Controller()) anim->Play(OPEN_STATE);
}

void UIPause::Resume() {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    // Closed until the countdown ends: a second press, the back key or home wait for it.
    UIManager::Instance()->canPressed = false;
    if (anim) anim->Play("ClosePause");
    // Set before the routine starts, because Countdown takes its starting digit from this field.
    countdown = 3;
    if (countdownText) {
        countdownText->text = std::to_string(countdown);
        countdownText->gameObject->SetActive(true);
    }
    StartRoutine(Countdown());
}

// Resume has already put up 3. The loop waits a second, shows 2, waits, shows 1, waits and breaks,
// so three waits make three seconds and 0 is not shown.
engine::Routine UIPause::Countdown() {
    for (;;) {
        if (countdownText)
            engine::tween::PunchScale(countdownText->gameObject, engine::Vec3(1.0f), 0.2f, 10, 1.0f)
                .SetRealTime();
        co_await engine::WaitRealSeconds(1.0f);
        if (countdown <= 1) break;
        --countdown;
        if (countdownText) countdownText->text = std::to_string(countdown);
    }
    engine::GameTime().timeScale = 1.0f;
    UIManager* ui = UIManager::Instance();
    ui->canPressed = true;
    if (GameManager* session = GameManager::Instance()) session->isGamePaused = false;
    // Straight back to play: no entry step, the overlay stayed up under the pause screen.
    ui->currState = UISTATE::INGAME;
    if (countdownText) countdownText->gameObject->SetActive(false);
    co_await engine::NextPhysicsStep();
    gameObject->SetActive(false);
}

void UIPause::Home() {
    if (!screen_feedback::CanPress()) return;
    if (GameManager* session = GameManager::Instance()) session->isGameStarted = false;
    screen_feedback::Vibrate();
    // Time must run again before the transition starts, since its fade is not set to real time as
    // the countdown's punch is.
    engine::GameTime().timeScale = 1.0f;
    UIManager* ui = UIManager::Instance();
    ui->StartTransition();
    ui->UIState(UISTATE::MENU, 0.3f);
    screen_feedback::Click();
}
