// The widgets of the desktop's house adverts: a banner strip at the bottom, an interstitial
// panel with a close button, and a rewarded panel with its countdown and close button.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class HouseAdView : public engine::Component {
    TL_COMPONENT(HouseAdView)
public:
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> bannerText;
    engine::Ref<engine::GameObject> interstitial;
    engine::Ref<engine::Text> interstitialText;
    engine::Ref<engine::Button> interstitialClose;
    engine::Ref<engine::GameObject> rewarded;
    engine::Ref<engine::Text> rewardedText;
    engine::Ref<engine::Text> rewardedCountdown;
    engine::Ref<engine::Button> rewardedClose;

    static void Reflect(engine::TypeBuilder<HouseAdView>& t) {
        t.Field("banner", &HouseAdView::banner)
            .Field("bannerText", &HouseAdView::bannerText)
            .Field("interstitial", &HouseAdView::interstitial)
            .Field("interstitialText", &HouseAdView::interstitialText)
            .Field("interstitialClose", &HouseAdView::interstitialClose)
            .Field("rewarded", &HouseAdView::rewarded)
            .Field("rewardedText", &HouseAdView::rewardedText)
            .Field("rewardedCountdown", &HouseAdView::rewardedCountdown)
            .Field("rewardedClose", &HouseAdView::rewardedClose);
    }
};
