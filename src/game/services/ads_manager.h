// The game's one contact with adverts: keeps a banner, an interstitial and a rewarded advert
// loaded, shows them when the screens ask, silences the game while one is on screen, and hands
// a rewarded advert's outcome back to its caller on the game's frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "game/services/ad_provider.h"

class AdsManager : public engine::Component {
    TL_COMPONENT(AdsManager)
public:
    // How the desktop's house-advert provider behaves: for tests, and for players who want no
    // adverts (NEVER_LOADS). Template values are the numbers.
    enum class HouseAdBehaviour { NORMAL, NEVER_LOADS, FAILS_TO_SHOW, SLOW_TO_LOAD };

    ads::AdId bannerView = 0;
    ads::AdId interstitial = 0;
    ads::AdId rewardedVideo = 0;  // 0 after a failed load, until the next request
    std::string APP_ID_ANDROID;
    std::string BANNER_ANDROID;
    std::string INTERSTITIAL_ANDROID;
    std::string REWARDED_VIDEO_ANDROID;
    std::string APP_ID_IOS;
    std::string BANNER_IOS;
    std::string INTERSTITIAL_IOS;
    std::string REWARDED_VIDEO_IOS;
    std::function<void()> actionEarnReward;
    std::function<void()> actionCancelReward;
    int32_t intCount = 0;  // interstitials that were ready when asked for
    bool claimRewarded = false;
    bool closeRewarded = false;
    bool adsClosed = false;
    // The scene's choice for the house-advert provider, unless the command line chose.
    HouseAdBehaviour houseAdBehaviour = HouseAdBehaviour::NORMAL;
    // Set by the command line before the scene starts; wins over the scene's choice.
    static inline std::optional<HouseAdBehaviour> behaviourOverride;

    // The provider to use from Start on (tests give a recording one); without one, Start makes
    // the house-advert provider.
    void UseProvider(std::unique_ptr<ads::AdProvider> provider);
    ads::AdProvider* Provider() const { return provider_.get(); }

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    // Every third request with a loaded interstitial shows it.
    void ShowInterstitial();
    bool IsLoadedInterstitial();
    void RequestRewardedVideo();
    bool IsRewardedVideoReady();
    // Shows the rewarded advert; `earned` or `cancelled` runs on a later frame when it closes.
    // False when none could be shown: then neither runs, and the caller goes on as cancelled.
    bool ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled);
    void DisableSoundForAds(bool isDisable);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AdsManager>& t);

private:
    struct Received {
        ads::AdKind kind;
        ads::AdId id;
        ads::AdEvent event;
        std::string message;
    };
    ads::AdListener ListenerFor(ads::AdKind kind);
    void Handle(const Received& received);

    std::unique_ptr<ads::AdProvider> provider_;
    // What the provider reported since the last frame step; it may report from its own thread.
    std::shared_ptr<std::mutex> inboxLock_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<Received>> inbox_ = std::make_shared<std::vector<Received>>();
};
