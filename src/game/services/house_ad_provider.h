// The desktop's advert provider: house adverts for the game's own skins and stages, drawn with
// the engine's widgets above every screen, so a headless run has them too, only not drawn.
// A rewarded advert earns its reward after a 5-second countdown and counts as cancelled when
// closed sooner.
#pragma once

#include <map>
#include <string>

#include "engine/scene/object.h"
#include "game/services/ad_provider.h"
#include "game/services/ads_manager.h"
#include "game/services/house_ad_view.h"

namespace engine {
class Scene;
}

namespace ads {

class HouseAdProvider : public AdProvider {
public:
    using Behaviour = AdsManager::HouseAdBehaviour;
    static constexpr const char* VIEW_PATH = "Prefabs/Ads/HouseAds";
    static constexpr double REWARD_SECONDS = 5.0;
    static constexpr double SLOW_LOAD_SECONDS = 4.0;

    HouseAdProvider(engine::Scene& scene, Behaviour behaviour);
    ~HouseAdProvider() override;

    void Initialize(const std::string& appId) override;
    void SetApplicationMuted(bool) override {}
    AdId CreateBanner(const std::string& unitId, AdListener listener) override;
    AdId CreateInterstitial(const std::string& unitId, AdListener listener) override;
    AdId CreateRewarded(const std::string& unitId, AdListener listener) override;
    void Load(AdId id) override;
    bool IsLoaded(AdId id) const override;
    void Show(AdId id) override;
    void Hide(AdId id) override;
    void Destroy(AdId id) override;
    void Tick(double realDelta) override;

    HouseAdView* View() const { return view_.Get(); }

private:
    struct Ad {
        AdKind kind;
        AdListener listener;
        bool loading = false;
        double loadLeft = 0.0;  // real seconds until a slow load answers
        bool loaded = false;
        bool shown = false;
    };
    AdId Create(AdKind kind, AdListener listener);
    void Send(AdId id, AdEvent event, const std::string& message = "");
    void Close(AdId id);
    void Refresh();
    const std::string& Promotion();

    engine::Scene& scene_;
    Behaviour behaviour_;
    engine::Ref<HouseAdView> view_;
    std::map<AdId, Ad> ads_;
    AdId next_ = 1;
    AdId onScreen_ = 0;        // the interstitial or rewarded advert being shown
    double rewardLeft_ = 0.0;  // of the rewarded countdown
    bool rewardEarned_ = false;
    size_t promotion_ = 0;
};

}  // namespace ads
