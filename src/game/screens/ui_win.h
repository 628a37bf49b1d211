// The win screen: the progress through the zone's five-stage section, and the stage reward in
// gems, plain or larger for a rewarded advert, before the way back to the menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class UIWin : public engine::Component {
    TL_COMPONENT(UIWin)
public:
    engine::Ref<engine::Button> claimRewardAds;  // the larger reward, for an advert
    engine::Ref<engine::Button> claimReward;     // the plain reward
    engine::Ref<engine::Text> zoneProgressText;  // "Zone " + percent + "%"
    engine::Ref<engine::Text> currentLevel;      // the zone level (SaveData.Theme)
    engine::Ref<engine::Text> nextZoneLevel;     // Theme + 1
    engine::Ref<engine::Text> stageFinishText;   // the template's; the code does not write it
    engine::Ref<engine::Text> rewardText;        // the advert reward, "100" or "150"
    engine::Ref<engine::Image> claimAdsImg;
    // Sprite paths of the advert button: [0] the 100-gem offer, [1] the 150-gem offer.
    std::array<std::string, 2> changeClaim;
    // One marker per stage of a five-stage section.
    std::vector<engine::Ref<engine::Image>> progress;
    // Sprite paths of a marker: [0] not done, [1] done.
    std::array<std::string, 2> changeProgress;
    // The advert offer is 100 gems (else 150). Lives as long as the screen; not stored.
    bool claimAds = true;
    // Set 2.5 s after the screen opens; nothing on this screen waits for it.
    bool canBack = false;

    static constexpr int PLAIN_REWARD = 50;
    static constexpr int ADS_REWARD = 100;
    static constexpr int ADS_REWARD_AFTER_PLAIN = 150;
    static constexpr float RETURN_SECONDS = 2.0f;

    void Awake() override;

    void EnableUIWin();
    // Claims the reward (`ads`: through a rewarded advert). Also the back key, with false.
    void NextStage(bool ads);

    static void Reflect(engine::TypeBuilder<UIWin>& t);

private:
    // Back to the menu behind the transition, two seconds after a claim.
    void Return();
    // Every third ready interstitial shows (the advert manager paces them), on the way back to
    // the menu rather than over the reward.
    void ShowInterstitial();
    void ScheduleReturn();
    // The rewarded advert's answers to an advert claim.
    void AdvertWatched();
    void AdvertCancelled();
    void ShowMarkers(int done);
};
