// The services controller: reports to the social, analytics and attribution services, achievement
// progress, and the cross-promotion feed with its trailer panel on the menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "game/services/ads_manager.h"
#include "game/services/b_apps.h"
#include "game/services/cp_video.h"
#include "game/services/local_achievements.h"
#include "game/services/service_reports.h"

class SDKController : public engine::Component {
    TL_COMPONENT(SDKController)
public:
    static constexpr const char* FEED_KEY = "cpvideo";
    static constexpr const char* ACHIEVEMENT_ID = "Achievement01";

    // Set in the scene; handed to the game session when this is created, the one way the
    // session and the screens reach adverts.
    engine::Ref<AdsManager> adsManager;
    // Set in the scene; handed to the attribution service only (never logged or reported).
    std::string ATTRIBUTION_SDK_KEY;
    std::string ATTRIBUTION_PACKAGE_ANDROID;
    std::string ATTRIBUTION_ID_IOS;  // the other mobile platform's; never read here
    // May be empty: then no trailer is ever shown.
    engine::Ref<CPVideo> cpVideo;
    // The feed's address, without query. Empty (the default) means no request leaves the
    // machine; the command line's --feed-url wins over it.
    std::string urlAds;
    std::string packageApp;
    // None until a stored or fetched feed was read.
    std::optional<B_Apps> cpApps;
    std::optional<B_App> currentCpApp;
    int32_t platform = 1;
    // A feed was fetched from the server during this run.
    bool isLoaded = false;
    // Trailer showings during this run.
    int32_t roll = 0;

    // The controller of the scene, made on an object "SDKController" when there is none.
    static SDKController* Instance();

    // The feed request: urlAds (or --feed-url) + "?pkg=" + packageApp + "&plt=" + platform;
    // empty when no address is set.
    std::string FeedRequestUrl() const;

    void SendAppEvent(const std::string& eventName, const std::string& parameterName,
                      const game::ReportValue& parameterValue);

    void Init();
    void LoadCPVideo();
    void ShowCPVideo();
    void HideCPVideo();

    void LoginSocial();
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<game::Achievement>& achievements);

    void InitCallback();
    void OnHideGame(bool isGameShown);

    void Awake() override;
    void Start() override;
    // Its routines stop with it; a load asked for later starts afresh.
    void OnDisable() override { loading_ = false; }

    static void Reflect(engine::TypeBuilder<SDKController>& t);

private:
    // The feed load routine. One at a time: a load asked for while one runs is that one.
    engine::Routine LoadFeed();

    static inline engine::Ref<SDKController> instance;
    bool loading_ = false;
};
