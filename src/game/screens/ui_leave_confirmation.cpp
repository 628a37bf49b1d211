// The quit dialog's two answers.
#include "game/screens/ui_leave_confirmation.h"

#include "engine/platform/platform_services.h"
#include "game/screens/saved_state.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"

// Wires the dialog's two buttons once, on the first enable, and answers a press only while
// UIManager's input gate is open: accepting asks the platform to quit, declining plays the closing
// animation and requests the menu 0.3 s later.
TL_REGISTER_COMPONENT(UILeaveConfirmation)

void UILeaveConfirmation::OnEnable() {
    // Listeners add up, so without this guard every further enable would register both handlers
    // again.
    if (wired_) return;
    wired_ = true;
    if (accept) accept->onClick.AddListener([this] { Accept(); });
    if (decline) decline->onClick.AddListener([this] { Decline(); });
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
}

void UILeaveConfirmation::Accept() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->canPressed) engine::Platform().quit.Request();
}

void UILeaveConfirmation::Decline() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->canPressed) return;
    screen_feedback::Vibrate();
    if (anim) anim->Play("LeaveConfirmationClose");
    screen_feedback::Click();
    ui->UIState(Enums::UISTATE::MENU, 0.3f);
}
