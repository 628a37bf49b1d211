// Filling the win screen and claiming its reward.
#include "game/screens/ui_win.h"

#include <algorithm>
#include <string>

#include "game/core/chronos.h"
#include "game/player/move_tap.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"
#include "game/session/save_data.h"
#include "game/session/stage_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"

// Fills the win screen and pays out its reward once the player claims it. EnableUIWin sets the
// texts, markers and advert button, and both claim buttons lead to NextStage. A plain claim pays
// at once, while an advert claim waits for AdvertWatched or AdvertCancelled. Paid claims go
// through ScheduleReturn to Return, which starts the transition to the menu. The claimAds flag
// outlives a single win: it selects the advert reward, a plain claim clears it and a watched
// advert leaves it set.
TL_REGISTER_COMPONENT(UIWin)

using Enums::UISTATE;

namespace {

constexpr int SECTION_STAGES = 5;
constexpr float CAN_BACK_SECONDS = 2.5f;

SaveData* Save() {
    const GameManager* session = GameManager::Instance();
    return session ? session->saveData.Get() : nullptr;
}

int StageNumber() {
    const StageManager* stages = StageManager::Instance();
    return stages ? stages->CurrentStage() : 0;
}

using screen_feedback::Adverts;
using screen_feedback::AppEvent;

}  // namespace

void UIWin::Reflect(engine::TypeBuilder<UIWin>& t) {
    t.Field("claimRewardAds", &UIWin::claimRewardAds)
        .Field("claimReward", &UIWin::claimReward)
        .Field("zoneProgressText", &UIWin::zoneProgressText)
        .Field("currentLevel", &UIWin::currentLevel)
        .Field("nextZoneLevel", &UIWin::nextZoneLevel)
        .Field("stageFinishText", &UIWin::stageFinishText)
        .Field("rewardText", &UIWin::rewardText)
        .Field("claimAdsImg", &UIWin::claimAdsImg)
        .Field("changeClaim", &UIWin::changeClaim)
        .Field("progress", &UIWin::progress)
        .Field("changeProgress", &UIWin::changeProgress)
        .Field("claimAds", &UIWin::claimAds)
        .Field("canBack", &UIWin::canBack);
}

void UIWin::Awake() {
    if (claimReward) claimReward->onClick.AddListener([this] { NextStage(false); });
    if (claimRewardAds) claimRewardAds->onClick.AddListener([this] { NextStage(true); });
}

// Markers below done get sprite 1 and the rest sprite 0, so done = 2 fills the first two. All of
// them are set on each call, so nothing is left over from an earlier win.
void UIWin::ShowMarkers(int done) {
    for (size_t i = 0; i < progress.size(); ++i)
        if (progress[i]) progress[i]->SetSprite(changeProgress[static_cast<int>(i) < done ? 1 : 0]);
}

// Meant to run once per win: a call that finds the section complete raises the saved theme by one,
// and a second call would raise it again.
void UIWin::EnableUIWin() {
    canBack = false;
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::WIN);
    SaveData* save = Save();
    const int theme = save ? save->Theme() : 1;
    if (currentLevel) currentLevel->text = std::to_string(theme);
    if (nextZoneLevel) nextZoneLevel->text = std::to_string(theme + 1);

    // The finished stage's place in its section; the stage number has already moved on, so 0
    // means the section's fifth stage, which completes the zone level.
    const int k = ((StageNumber() - 1) % SECTION_STAGES + SECTION_STAGES) % SECTION_STAGES;
    // Stage number 8 gives 7 % 5 = 2, so two markers and "Zone 40%". Stage number 6 gives 0, the
    // full section. Adding 5 before the second remainder keeps k from going negative: with no
    // StageManager the number is 0, and -1 becomes 4.
    if (k != 0) {
        ShowMarkers(k);
        if (zoneProgressText) zoneProgressText->text = "Zone " + std::to_string(20 * k) + "%";
    } else {
        ShowMarkers(SECTION_STAGES);
        if (zoneProgressText) zoneProgressText->text = "Zone 100%";
        // After the texts above: they show the level just completed.
        if (save) save->Theme(theme + 1);
    }

    if (claimAdsImg) claimAdsImg->SetSprite(changeClaim[claimAds ? 0 : 1]);
    // The amount shown follows the same claimAds test as the payment in AdvertWatched, so the two
    // must be changed together.
    if (rewardText)
        rewardText->text = std::to_string(claimAds ? ADS_REWARD : ADS_REWARD_AFTER_PLAIN);

    // The delayed call holds a Ref and tests it, because the screen may be gone by the time it
    // runs.
    engine::Ref<UIWin> self = this;
    Quarvel::Chronos::WaitOnSecond(
        [self] {
            if (self) self->canBack = true;
        },
        CAN_BACK_SECONDS);

    const int stage = StageNumber();
    game::Services().analytics.NewProgressionEvent(game::ProgressionStatus::COMPLETE,
                                                   std::to_string(stage));
    AppEvent("GameCompleted", "Stage", stage);
    AdsManager* ads = Adverts();
    // Readiness is checked once, as the screen fills. Without an advert manager the button stays
    // off, and the plain claim still works.
    if (claimRewardAds) claimRewardAds->interactable = ads && ads->IsRewardedVideoReady();
}

void UIWin::NextStage(bool ads) {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    screen_feedback::Click();
    UIManager* ui = UIManager::Instance();
    // Closed for the whole claim, so a second press cannot pay twice. In this screen only a
    // cancelled advert opens it again.
    ui->canPressed = false;
    game::Services().analytics.NewDesignEvent("Click Gem Ads");
    AppEvent("ClickAdsGems", "isDoubleClaim", claimAds);

    if (!ads) {
        ScheduleReturn();
        // Changed after the click event above has reported the old value. The next win will then
        // offer ADS_REWARD_AFTER_PLAIN for an advert.
        claimAds = false;
        ui->UpdateGemIncreasing(PLAIN_REWARD);
        return;
    }
    engine::Ref<UIWin> self = this;
    auto earned = [self] {
        if (self) self->AdvertWatched();
    };
    auto cancelled = [self] {
        if (self) self->AdvertCancelled();
    };
    // No rewarded advert could be shown: neither answer ever comes, so the claim counts as
    // cancelled and the gate opens again instead of the screen waiting for nothing.
    AdsManager* adverts = Adverts();
    if (!adverts || !adverts->ShowRewardedVideo(earned, cancelled)) cancelled();
}

// Pays what the screen promised. If claimAds was off, the larger decision is made here too: it is
// switched on, so the next win offers ADS_REWARD unless a plain claim clears it.
void UIWin::AdvertWatched() {
    ScheduleReturn();
    UIManager* ui = UIManager::Instance();
    if (claimAds) {
        ui->UpdateGemIncreasing(ADS_REWARD);
        game::Services().analytics.NewDesignEvent("Success Gem +100 Ads");
    } else {
        claimAds = true;
        ui->UpdateGemIncreasing(ADS_REWARD_AFTER_PLAIN);
        game::Services().analytics.NewDesignEvent("Success Gem +150 Ads");
    }
    AppEvent("SuccessGemAds", "isDoubleClaim", claimAds);
}

// No return is scheduled and claimAds is left alone, so the player stays on this screen with the
// same offer and can press either button again.
void UIWin::AdvertCancelled() {
    UIManager::Instance()->canPressed = true;
    game::Services().analytics.NewDesignEvent("Failed Gem Ads");
    AppEvent("Failed Gem Ads", "FailedIsDoubleClaim", claimAds);
}

void UIWin::ScheduleReturn() {
    engine::Ref<UIWin> self = this;
    Quarvel::Chronos::WaitOnSecond(
        [self] {
            if (self) self->Return();
        },
        RETURN_SECONDS);
}

void UIWin::ShowInterstitial() {
    if (AdsManager* ads = Adverts()) ads->ShowInterstitial();
}

// Runs RETURN_SECONDS after a paid claim. The interstitial is requested first, then the transition
// starts and the menu state is set to follow after 0.3 s, the time the cover takes to close. The
// player's tweens are stopped last.
void UIWin::Return() {
    UIManager* ui = UIManager::Instance();
    ShowInterstitial();
    ui->StartTransition();
    ui->UIState(UISTATE::MENU, 0.3f);
    if (const ResourceManager* world = ResourceManager::Instance(); world && world->playerMove[0])
        world->playerMove[0]->KillAllTween();
}
