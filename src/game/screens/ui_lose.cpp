// Filling the lose screen, retry and the revive offer.
#include "game/screens/ui_lose.h"

#include <cmath>
#include <string>

#include "game/core/chronos.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

// Fills the lose screen and handles its answers. DieReason has to run before EnableUILose, because
// the obstacle it stores decides whether a revive is offered. EnableUILose works out the progress,
// makes the one offer and starts the delay that unlocks Retry. Retry leads to the menu, whose
// entry clears isRevived, while Revive goes through a rewarded advert to ReviveEarned and back
// into the run.
TL_REGISTER_COMPONENT(UILose)

using Enums::OBSTACLE;
using Enums::UISTATE;

namespace {

constexpr float CAN_BACK_SECONDS = 2.5f;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject->SetActive(shown);
}

}  // namespace

void UILose::Reflect(engine::TypeBuilder<UILose>& t) {
    t.Field("anim", &UILose::anim)
        .Field("retry", &UILose::retry)
        .Field("revive", &UILose::revive)
        .Field("stageProgression", &UILose::stageProgression)
        .Field("dieReasonText", &UILose::dieReasonText)
        .Field("dieReason", &UILose::dieReason)
        .Field("adsReady", &UILose::adsReady)
        .Field("canBack", &UILose::canBack)
        .Field("isRevived", &UILose::isRevived)
        .Field("obstacle", &UILose::obstacle);
}

void UILose::Awake() {
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
    for (const engine::Ref<engine::Button>& button : retry)
        if (button) button->onClick.AddListener([this] { Retry(); });
    if (revive) revive->onClick.AddListener([this] { Revive(); });
}

void UILose::OnEnable() {
    if (anim && anim->Controller()) anim->Play(OPEN_STATE);
}

void UILose::DieReason(OBSTACLE obs) {
    // Every picture is hidden first, so the one from an earlier death does not stay up beside the
    // new one.
    for (const engine::Ref<engine::GameObject>& picture : dieReason) Show(picture, false);
    obstacle = obs;
    struct Reason {
        OBSTACLE obs;
        int picture;
        const char* text;
    };
    // ANCHOR and BOAT share picture 0. An index here must stay below the size of dieReason, which
    // is 5, since it is used unchecked.
    static constexpr Reason REASONS[] = {
        {OBSTACLE::ANCHOR, 0, "I thought it was going to kill me..."},
        {OBSTACLE::SHARK, 2, "that shark got such big appetite..."},
        {OBSTACLE::BUOY, 1, "Got rescued early?!"},
        {OBSTACLE::SWIMMER, 3, "Should've been more careful!"},
        {OBSTACLE::BOAT, 0, "NB. Look around before crossing!"},
        {OBSTACLE::RACE, 4, "I need more practice!"},
    };
    for (const Reason& reason : REASONS) {
        if (reason.obs != obs) continue;
        Show(dieReason[reason.picture], true);
        if (dieReasonText) dieReasonText->text = reason.text;
        return;
    }
    // Any other value shows no picture and keeps the text.
}

int UILose::CompletePercent(float distance, float length) {
    // The negated test also turns a NaN length into 0, and the finite test keeps a NaN or infinite
    // distance away from the integer cast.
    if (!(length > 0.0f) || !std::isfinite(distance)) return 0;
    const float percent = distance / length * 100.0f;
    // Truncation means 100 appears only for the full course: 45 of 60 gives 75, 59.9 of 60 gives
    // 99.83 and reads 99, and 70 of 60 is capped at 100.
    return percent >= 100.0f ? 100 : static_cast<int>(percent);
}

void UILose::EnableUILose() {
    canBack = false;
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::LOSE);

    const GameManager* session = GameManager::Instance();
    const ResourceManager* world = ResourceManager::Instance();
    if (session && world && stageProgression) {
        const int variant = world->currentVariant;
        engine::Vec3 line;
        float length = 0.0f;
        if (race_format::IsSixSwimmerStage()) {
            line = world->EnvironmentStartLine(session->currentDiff, variant);
            length = world->EnvironmentRange(session->currentDiff, variant);
        } else {
            line =
                world->EnvironmentStartLine(session->CurrentZone(), session->currentDiff, variant);
            length = world->EnvironmentRange(session->CurrentZone(), session->currentDiff, variant);
        }
        // This is the straight line from the start to player 0, not the path swum. Without a
        // player it is 0, so the text reads 0%.
        const float distance =
            world->player[0] ? glm::distance(world->player[0]->transform.Position(), line) : 0.0f;
        stageProgression->text = std::to_string(CompletePercent(distance, length)) + "% COMPLETE";
    }

    // One revive offer per run, and never for a lost race.
    const bool offer = !isRevived && obstacle != OBSTACLE::RACE;
    // Set only after the offer has been worked out; the other way round no offer would ever show.
    // A second loss in the same run therefore gets retry[0] at once.
    isRevived = true;
    Show(adsReady, offer);
    Show(retry[0], !offer);

    // The delay can outlast the screen, so the callback holds a Ref and tests it instead of
    // capturing the bare pointer.
    engine::Ref<UILose> self = this;
    Quarvel::Chronos::WaitOnSecond(
        [self] {
            if (self) self->canBack = true;
        },
        CAN_BACK_SECONDS);

    const int stage = race_format::CurrentStageNumber();
    game::Services().analytics.NewProgressionEvent(game::ProgressionStatus::FAIL,
                                                   std::to_string(stage));
    screen_feedback::AppEvent("GameEnded", "Stage", stage);
    AdsManager* ads = screen_feedback::Adverts();
    // Without a ready advert the offer stays visible but its button cannot be pressed.
    if (revive) revive->interactable = ads && ads->IsRewardedVideoReady();
}

void UILose::ShowInterstitial() {
    if (AdsManager* ads = screen_feedback::Adverts()) ads->ShowInterstitial();
}

void UILose::Retry() {
    if (!screen_feedback::CanPress() || !canBack) return;
    screen_feedback::Vibrate();
    UIManager* ui = UIManager::Instance();
    ShowInterstitial();
    // The transition starts at once and the menu is entered 0.3 s later; UIState keeps the input
    // gate closed in between, so a second press does not retry twice.
    ui->StartTransition();
    ui->UIState(UISTATE::MENU, 0.3f);
    screen_feedback::Click();
    const int stage = race_format::CurrentStageNumber();
    game::Services().analytics.NewDesignEvent("Click Revive Ads", static_cast<float>(stage));
    screen_feedback::AppEvent("ClickReviveAds", "Stage", stage);
}

void UILose::Revive() {
    if (!screen_feedback::CanPress()) return;
    // With no advert to show neither answer comes; the gate was never closed, so retry and
    // the offer stay usable.
    AdsManager* ads = screen_feedback::Adverts();
    if (!ads) return;
    engine::Ref<UILose> self = this;
    // The first callback needs this screen and tests its Ref; the second touches only the
    // UIManager and captures nothing.
    ads->ShowRewardedVideo(
        [self] {
            if (self) self->ReviveEarned();
        },
        [] {
            if (UIManager* ui = UIManager::Instance()) ui->canPressed = true;
        });
}

void UILose::ReviveEarned() {
    screen_feedback::Vibrate();
    // The INGAME entry hides this screen and shows the gameplay again. isRevived stays true, so
    // another death in this run brings no second offer.
    UIManager::Instance()->UIState(UISTATE::INGAME, 0.0f);
    if (const ResourceManager* world = ResourceManager::Instance(); world && world->playerMove[0])
        world->playerMove[0]->Revive();
    screen_feedback::Click();
}
