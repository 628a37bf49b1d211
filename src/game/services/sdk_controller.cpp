// The services controller.
//
//   Lifecycle      Instance, Awake, Start, the social service's callbacks
//   Reports        SendAppEvent
//   Feed           FeedRequestUrl, LoadFeed, ShowCPVideo, HideCPVideo
//   Achievements   LoginSocial and its callbacks
#include "game/services/sdk_controller.h"

#include "engine/platform/build_info.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/kvb.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"

// Starts the report services and runs the cross-promotion feed and the achievement login on top of
// them. Awake reads the stored feed, asks for a fresh one and brings up the social service; Start
// then sets up analytics and attribution. LoadFeed waits for the server without blocking the main
// loop, replaces cpApps and stores the text for the next run, while ShowCPVideo plays from
// whatever cpApps holds. Login is a chain of callbacks, each started by the one before it.
TL_REGISTER_COMPONENT(SDKController)

void SDKController::Reflect(engine::TypeBuilder<SDKController>& t) {
    t.Field("adsManager", &SDKController::adsManager)
        .Field("ATTRIBUTION_SDK_KEY", &SDKController::ATTRIBUTION_SDK_KEY)
        .Field("ATTRIBUTION_PACKAGE_ANDROID", &SDKController::ATTRIBUTION_PACKAGE_ANDROID)
        .Field("ATTRIBUTION_ID_IOS", &SDKController::ATTRIBUTION_ID_IOS)
        .Field("cpVideo", &SDKController::cpVideo)
        .Field("urlAds", &SDKController::urlAds)
        .Field("packageApp", &SDKController::packageApp)
        .Field("platform", &SDKController::platform)
        .Field("isLoaded", &SDKController::isLoaded)
        .Field("roll", &SDKController::roll)
        .Method("LoginSocial", &SDKController::LoginSocial)
        .Method("ShowCPVideo", &SDKController::ShowCPVideo)
        .Method("HideCPVideo", &SDKController::HideCPVideo);
}

// ---- Lifecycle -------------------------------------------------------------------------------

SDKController* SDKController::Instance() {
    // The remembered controller comes first, then an active one in the scene. One made here has
    // only the field defaults, so it has no trailer panel and no feed address of its own.
    if (instance) return instance.Get();
    auto& scene = engine::CurrentScene();
    instance = scene.FindFirstActive<SDKController>();
    if (!instance) instance = scene.CreateObject("SDKController")->AddComponent<SDKController>();
    return instance.Get();
}

void SDKController::Awake() {
    // The first controller to wake stays the shared one; a later one does not displace it while it
    // lives.
    if (!instance) instance = this;
    Init();
    gameObject->MarkSurviveSceneChange();
    // Only when there is one to hand over: asking for the session makes one when the scene
    // has none.
    if (adsManager)
        if (GameManager* session = GameManager::Instance()) session->adsManager = adsManager;
    engine::World::Current().time.targetFrameRate = 30;
    game::SocialSdk& social = game::Services().social;
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // The social service keeps the second callback after Init returns, so both hold a Ref and
        // test it instead of capturing `this`, which could be gone by then.
        engine::Ref<SDKController> self = this;
        social.Init(
            [self] {
                if (self) self->InitCallback();
            },
            [self](bool shown) {
                if (self) self->OnHideGame(shown);
            });
    }
}

void SDKController::Start() {
    game::GameServices& services = game::Services();
    services.analytics.Initialize();
    services.attribution.SetKey(ATTRIBUTION_SDK_KEY);
    KVB::isDebugBuild = engine::IsDevelopmentBuild();
    // Must come before InitSdk, which copies the debug flag into the install and launch reports it
    // sends.
    services.attribution.SetIsDebug(KVB::isDebugBuild);
    services.attribution.SetAppId(ATTRIBUTION_PACKAGE_ANDROID);
    services.attribution.InitSdk(ATTRIBUTION_SDK_KEY, gameObject->Name());
}

void SDKController::InitCallback() {
    if (game::Services().social.IsInitialized())
        game::Services().social.ActivateApp();
    else
        KVB::Log("Failed to Initialize the social SDK");
}

void SDKController::OnHideGame(bool isGameShown) {
    engine::GameTime().timeScale = isGameShown ? 1.0f : 0.0f;
}

// ---- Reports ---------------------------------------------------------------------------------

void SDKController::SendAppEvent(const std::string& eventName, const std::string& parameterName,
                                 const game::ReportValue& parameterValue) {
    game::Services().social.LogAppEvent(eventName, parameterName, parameterValue);
}

// ---- Feed ------------------------------------------------------------------------------------

std::string SDKController::FeedRequestUrl() const {
    // A feedUrl in the services wins over the scene's urlAds. With base "B", packageApp "a.b" and
    // platform 1 the result is "B?pkg=a.b&plt=1".
    const std::string& base = game::Services().feedUrl.empty() ? urlAds : game::Services().feedUrl;
    if (base.empty()) return {};
    return base + "?pkg=" + packageApp + "&plt=" + std::to_string(platform);
}

void SDKController::Init() {
    // Overrides a platform set in the scene, and does so before LoadCPVideo, whose request carries
    // the value.
    platform = 1;
    // The stored feed lets trailers play before the server answers, or when it does not. isLoaded
    // is not set by it, since that flag stands for a feed fetched in this run.
    const std::string stored = engine::Prefs().GetString(FEED_KEY, "");
    if (!stored.empty()) {
        // An unreadable stored text leaves the feed unknown.
        cpApps = B_Apps::FromJsonText(stored);
        if (!cpApps) engine::log::Warning("The stored cross-promotion feed does not read");
    }
    LoadCPVideo();
}

void SDKController::LoadCPVideo() {
    if (!loading_) StartRoutine(LoadFeed());
}

engine::Routine SDKController::LoadFeed() {
    const std::string url = FeedRequestUrl();
    // Leaves before loading_ is set, so having no address does not block a later load.
    if (url.empty()) co_return;
    loading_ = true;
    const auto transfer = engine::Platform().http.Get(url);
    // The fetch runs off the main loop; its answer is read here, on it. The wait is a named
    // local holding a plain pointer: GCC 12 destroys a temporary awaiter of a co_await twice,
    // which released the transfer one time too many.
    const engine::HttpTransfer* pending = transfer.get();
    engine::WaitUntil fetched([pending] { return pending->Done(); });
    co_await fetched;
    // Cleared before the answer is judged, so the failure exits below also leave the way open for
    // another attempt. OnDisable clears it too, for a routine stopped during the wait.
    loading_ = false;
    const engine::HttpResponse& response = transfer->Response();
    if (!response.ok) {
        engine::log::Warning("Cross-promotion feed not fetched: " + response.error);
        co_return;
    }
    std::optional<B_Apps> apps = B_Apps::FromFeedBody(response.body);
    if (!apps) {
        engine::log::Warning("Cross-promotion feed ignored: the answer is not a list of games");
        co_return;
    }
    // Reached only with an answer that parsed, so a failed or unreadable fetch keeps the feed
    // already in use, both in memory and in the store.
    cpApps = std::move(apps);
    isLoaded = true;
    // The server sends a bare list, while Init reads an object, so the body is wrapped: [] is
    // stored as {"apps":[]}.
    engine::Prefs().SetString(FEED_KEY, "{\"apps\":" + response.body + "}");
}

void SDKController::ShowCPVideo() {
    // With no feed at all this showing is given up and only a load is asked for; a later call can
    // play once the answer is in.
    if (!cpApps) {
        isLoaded = false;
        LoadCPVideo();
        return;
    }
    // A feed known only from the store is played now, while a fresh one is requested alongside.
    if (!isLoaded) LoadCPVideo();
    if (!cpVideo) return;
    const std::vector<B_App>& apps = cpApps->Apps();
    // An empty list is a valid feed but leaves nothing to pick an index from, so it must be caught
    // before the draw.
    if (apps.empty()) {
        LoadCPVideo();
        return;
    }
    // Each pick shows twice in a row.
    if (roll % 2 == 0 || !currentCpApp) {
        // Rolls 0 and 1 share one pick, and roll 2 draws again. The test on currentCpApp also
        // forces a draw when an odd roll has no earlier pick to repeat.
        const int pick = engine::Platform().random.Range(0, static_cast<int>(apps.size()));
        // Held as a copy, so the second showing still works after a new feed has replaced cpApps.
        currentCpApp = apps[static_cast<size_t>(pick)];
    }
    // Counted only when a trailer is about to play; the early returns above leave the pairing as
    // it was.
    ++roll;
    cpVideo->Play(currentCpApp->Title, currentCpApp->VideoURL, currentCpApp->URL);
}

void SDKController::HideCPVideo() {
    if (cpVideo) cpVideo->Stop();
}

// ---- Achievements ----------------------------------------------------------------------------

void SDKController::LoginSocial() {
    game::AchievementsService& achievements = *game::Services().achievements;
    // A player already signed in ends the call here, so the achievement is not reported again by a
    // repeated login.
    if (achievements.IsAuthenticated()) return;
    engine::Ref<SDKController> self = this;
    achievements.Authenticate([self](bool success) {
        if (self) self->ProcessAuthentication(success);
    });
}

void SDKController::ProcessAuthentication(bool success) {
    if (!success) {
        KVB::Log("Failed to authenticate");
        return;
    }
    KVB::Log("Authenticated, checking achievements");
    // The service may answer after this controller is gone, so the callback goes through a Ref
    // again.
    engine::Ref<SDKController> self = this;
    game::Services().achievements->LoadAchievements(
        [self](std::vector<game::Achievement> achievements) {
            if (self) self->ProcessLoadedAchievements(achievements);
        });
}

void SDKController::ProcessLoadedAchievements(
    const std::vector<game::Achievement>& achievements) {
    if (achievements.empty())
        KVB::Log("Error: no achievements found");
    else
        KVB::Log("Got " + std::to_string(achievements.size()) + " achievements");
    // The loaded list decides only which line is logged; progress is reported for the fixed
    // ACHIEVEMENT_ID even when the list is empty.
    game::Services().achievements->ReportProgress(ACHIEVEMENT_ID, 100.0, [](bool success) {
        KVB::Log(success ? "Successfully reported achievement progress"
                         : "Failed to report achievement");
    });
}
