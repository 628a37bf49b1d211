// Adverts: requests at start, every third interstitial, the rewarded outcome handed back on the
// frame loop (also when the provider reports from its own thread), the game's sound paused
// while an advert shows, and the desktop's house adverts with their 5-second reward.
#include "game/services/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../game_test_env.h"
#include "../screens/booted_game.h"
#include "engine/world.h"
#include "game/services/house_ad_provider.h"
#include "game/services/recording_ad_provider.h"
#include "game/services/sdk_controller.h"

namespace {

using ads::AdEvent;
using ads::AdKind;

// Fixture that runs the advert manager on a provider which logs each request and lets a test send
// the SDK's events by hand. Make starts the manager, a test then asks for an advert and sends
// events for its id, and the manager acts on those events only when the world next steps. The two
// counters record which outcome callback ran.
class AdsTest : public ::testing::Test {
protected:
    // An advert manager on a recording provider, started.
    void Make(bool autoLoad = true) {
        holder = world.scene.CreateObject("SDKController");
        // The object stays inactive until the ids and the provider are in place, so the manager's
        // start, on the step after activation, finds them set.
        holder->SetActive(false);
        adverts = holder->AddComponent<AdsManager>();
        adverts->APP_ID_ANDROID = "app";
        adverts->BANNER_ANDROID = "banner";
        adverts->INTERSTITIAL_ANDROID = "interstitial";
        adverts->REWARDED_VIDEO_ANDROID = "rewarded";
        auto made = std::make_unique<ads::RecordingAdProvider>();
        made->autoLoad = autoLoad;
        // The manager takes ownership on the next line, so the raw pointer is taken before the
        // move. It is good only while the manager keeps this provider.
        provider = made.get();
        adverts->UseProvider(std::move(made));
        holder->SetActive(true);
        world.Step();  // Start, then the loads' answers on the frame step
        world.Step();
    }
    bool SoundPaused() const { return world.audio.IsPaused(); }
    // Sums over ids 1 to 99 rather than asking the current advert alone, because a closed advert
    // is replaced under a new id and its shows would drop out of the total. Ids without an advert
    // are skipped.
    int Shows(AdKind kind) {
        int shows = 0;
        for (ads::AdId id = 1; id < 100; ++id)
            if (ads::RecordingAdProvider::Ad* ad = provider->Find(id); ad && ad->kind == kind)
                shows += ad->shows;
        return shows;
    }

    // Declared ahead of the world, so it is built first and destroyed after it.
    testenv::GameTestEnv env;
    engine::World world;
    engine::GameObject* holder = nullptr;
    AdsManager* adverts = nullptr;
    ads::RecordingAdProvider* provider = nullptr;
    int earned = 0;
    int cancelled = 0;
};

TEST_F(AdsTest, StartInitialisesMutedAndRequestsBannerInterstitialAndRewardedInOrder) {
    Make();
    // Asserted, not expected: the indexed reads below would run past the end of a shorter log.
    ASSERT_GE(provider->calls.size(), 8u);
    EXPECT_EQ(provider->calls[0], "Initialize app");
    EXPECT_TRUE(provider->muted);
    EXPECT_EQ(provider->calls[1], "Create banner");
    EXPECT_EQ(provider->calls[2], "Load 1");
    EXPECT_EQ(provider->calls[3], "Hide 1");  // shown only when asked
    EXPECT_EQ(provider->calls[4], "Create interstitial");
    EXPECT_EQ(provider->calls[6], "Create rewarded");
    EXPECT_FALSE(provider->Find(adverts->bannerView)->shown);
    adverts->ShowBanner();
    EXPECT_TRUE(provider->Find(adverts->bannerView)->shown);
    adverts->HideBanner();
    EXPECT_FALSE(provider->Find(adverts->bannerView)->shown);
}

// Calls 1 and 2 only count. Call 3 shows the advert and pauses the sound; call 4 raises the count
// to 4 and shows nothing more, yet the sound stays paused because the third call's advert is still
// open.
TEST_F(AdsTest, OnlyEveryThirdReadyInterstitialShowsAndItsCloseResumesTheSound) {
    Make();
    for (int call = 1; call <= 4; ++call) {
        adverts->ShowInterstitial();
        EXPECT_EQ(Shows(AdKind::INTERSTITIAL), call >= 3 ? 1 : 0) << call;
        EXPECT_EQ(SoundPaused(), call == 3 || call == 4) << call;
    }
    EXPECT_EQ(adverts->intCount, 4);
    // Noted before the close, since handling the close puts a new id in this field.
    const ads::AdId shown = adverts->interstitial;
    provider->Send(shown, AdEvent::CLOSED);
    EXPECT_TRUE(SoundPaused());  // the event itself only notes it
    world.Step();
    EXPECT_FALSE(SoundPaused());
    EXPECT_NE(adverts->interstitial, shown);  // a fresh one requested
    EXPECT_EQ(provider->Find(adverts->interstitial)->loads, 1);
}

// Nothing loads by itself here, so the call swaps the pending request for a new one. The count
// stays 0, so the one-in-three rhythm counts only calls that found a loaded advert.
TEST_F(AdsTest, AnInterstitialNotLoadedIsRequestedAgainAndNotCounted) {
    Make(/*autoLoad=*/false);
    const ads::AdId first = adverts->interstitial;
    adverts->ShowInterstitial();
    EXPECT_EQ(adverts->intCount, 0);
    EXPECT_NE(adverts->interstitial, first);
    EXPECT_FALSE(SoundPaused());
}

// What the provider reports before the close decides the outcome; it is run on the next frame,
// once, and the sound comes back.
TEST_F(AdsTest, TheRewardedOutcomeFollowsItsEventsAndRunsOnceOnTheNextFrame) {
    // The events sent for one advert, and how often each callback must have run after the next
    // step. A close with no reward before it cancels, and so does a failure to show that has no
    // close at all.
    struct Case {
        const char* name;
        std::vector<AdEvent> events;
        int earned;
        int cancelled;
    };
    Make();
    for (const Case& c : std::vector<Case>{
             {"watched", {AdEvent::OPENING, AdEvent::REWARD_EARNED, AdEvent::CLOSED}, 1, 0},
             {"closed early", {AdEvent::OPENING, AdEvent::CLOSED}, 0, 1},
             {"failed to show", {AdEvent::FAILED_TO_SHOW}, 0, 1},
         }) {
        SCOPED_TRACE(c.name);
        // The cases share one manager, so the counters start afresh for each.
        earned = cancelled = 0;
        ASSERT_TRUE(adverts->IsRewardedVideoReady());
        const ads::AdId shown = adverts->rewardedVideo;
        ASSERT_TRUE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
        EXPECT_TRUE(SoundPaused());
        for (AdEvent event : c.events) provider->Send(shown, event);
        // Sending alone runs neither callback; the step below does.
        EXPECT_EQ(earned + cancelled, 0);
        world.Step();
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_FALSE(SoundPaused());
        EXPECT_NE(adverts->rewardedVideo, shown);
        // The extra steps show that the outcome is not run a second time, and they give the
        // replacement advert time to load before the next case requires it to be ready.
        world.Steps(3);
        EXPECT_EQ(earned + cancelled, 1);
    }
}

TEST_F(AdsTest, NoRewardedAdvertRunsNeitherCallbackAndLeavesTheSoundOn) {
    Make(/*autoLoad=*/false);
    provider->Send(adverts->rewardedVideo, AdEvent::FAILED_TO_LOAD, "no fill");
    world.Step();
    // A failed load clears the id to 0, so the next call has no advert at all and requests one.
    // The call after that meets a request still unanswered and is refused too; neither call keeps
    // its callbacks for later.
    EXPECT_EQ(adverts->rewardedVideo, 0u);
    EXPECT_FALSE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    EXPECT_NE(adverts->rewardedVideo, 0u);  // requested again
    EXPECT_FALSE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    world.Steps(3);
    EXPECT_EQ(earned + cancelled, 0);
    EXPECT_FALSE(SoundPaused());
}

// An SDK reports from its own thread: the callbacks still run on the frame loop.
TEST_F(AdsTest, EventsFromAnotherThreadAreActedOnInTheFrameStep) {
    Make();
    const ads::AdId shown = adverts->rewardedVideo;
    std::thread::id ranOn;
    ASSERT_TRUE(adverts->ShowRewardedVideo([&] { ranOn = std::this_thread::get_id(); }, [] {}));
    std::thread sdk([&] {
        provider->Send(shown, AdEvent::REWARD_EARNED);
        provider->Send(shown, AdEvent::CLOSED);
    });
    // Joined before the step, so both events have been sent by the time the frame handles them.
    sdk.join();
    world.Step();
    // A default thread id matches no running thread, so this also fails if the callback never ran.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The desktop's house adverts, on the shipped widgets.
class HouseAdsTest : public ::testing::Test {
protected:
    // No provider is passed in, so the manager uses its own house adverts. The behaviour is set
    // before the first step, ahead of the manager's start.
    void Make(AdsManager::HouseAdBehaviour behaviour) {
        engine::GameObject* holder = world.scene.CreateObject("SDKController");
        adverts = holder->AddComponent<AdsManager>();
        adverts->houseAdBehaviour = behaviour;
        world.Steps(2);
        house = dynamic_cast<ads::HouseAdProvider*>(adverts->Provider());
        ASSERT_NE(house, nullptr);
        ASSERT_NE(house->View(), nullptr);
    }
    // Runs `seconds` of real time.
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 30.0 + 0.5)); }

    testenv::GameTestEnv env;
    engine::World world;
    AdsManager* adverts = nullptr;
    ads::HouseAdProvider* house = nullptr;
    int earned = 0;
    int cancelled = 0;
};

TEST_F(HouseAdsTest, ARewardedAdvertEarnsAfterFiveSecondsAndCancelsWhenClosedSooner) {
    Make(AdsManager::HouseAdBehaviour::NORMAL);
    HouseAdView* view = house->View();
    ASSERT_TRUE(adverts->IsRewardedVideoReady());
    ASSERT_TRUE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    world.Step();
    EXPECT_TRUE(view->rewarded->ActiveSelf());
    EXPECT_EQ(view->rewardedCountdown->text, "REWARD IN 5");
    // Run makes 30 steps a second, so this is 60 steps, well short of the five seconds.
    Run(2.0);
    view->rewardedClose->onClick.Invoke();  // closed after 2 s
    world.Step();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(earned, 0);
    EXPECT_FALSE(view->rewarded->ActiveSelf());
    EXPECT_FALSE(world.audio.IsPaused());

    world.Step();  // the new advert loads
    ASSERT_TRUE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    // 5.1 s rounds to 153 steps, just past the 150 that make five seconds.
    Run(5.1);
    EXPECT_EQ(view->rewardedCountdown->text, "REWARD EARNED - CLOSE TO COLLECT");
    EXPECT_EQ(earned, 0);  // judged when it closes
    view->rewardedClose->onClick.Invoke();
    world.Step();
    EXPECT_EQ(earned, 1);
    // Still 1 from the first advert, as the counters are not reset between the two.
    EXPECT_EQ(cancelled, 1);
}

TEST_F(HouseAdsTest, TheBannerAndTheInterstitialPanel) {
    Make(AdsManager::HouseAdBehaviour::NORMAL);
    HouseAdView* view = house->View();
    EXPECT_FALSE(view->banner->ActiveSelf());
    adverts->ShowBanner();
    EXPECT_TRUE(view->banner->ActiveSelf());
    // Three calls, because the first two ready ones are only counted.
    for (int i = 0; i < 3; ++i) adverts->ShowInterstitial();
    EXPECT_TRUE(view->interstitial->ActiveSelf());
    EXPECT_FALSE(view->interstitialText->text.empty());
    EXPECT_TRUE(world.audio.IsPaused());
    view->interstitialClose->onClick.Invoke();
    world.Step();
    EXPECT_FALSE(view->interstitial->ActiveSelf());
    EXPECT_FALSE(world.audio.IsPaused());
}

// Both halves share the counters, so the single cancellation expected at the end also proves that
// the refused request in the first half ran no callback.
TEST_F(HouseAdsTest, NeverLoadingAndFailingToShow) {
    {
        Make(AdsManager::HouseAdBehaviour::NEVER_LOADS);
        world.Steps(3);
        EXPECT_FALSE(adverts->IsRewardedVideoReady());
        adverts->ShowBanner();
        EXPECT_FALSE(house->View()->banner->ActiveSelf());
        EXPECT_FALSE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    }
    // The first manager is removed before the second is made, and Make then points both fields at
    // the new objects.
    world.scene.Destroy(adverts->gameObject);
    world.Step();
    Make(AdsManager::HouseAdBehaviour::FAILS_TO_SHOW);
    // The request is accepted even though the advert then fails to show; the failure arrives later
    // as a cancellation and the sound resumes.
    ASSERT_TRUE(adverts->ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; }));
    world.Steps(2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(earned, 0);
    EXPECT_FALSE(world.audio.IsPaused());
}

TEST_F(HouseAdsTest, ASlowLoadAnswersAfterSeconds) {
    Make(AdsManager::HouseAdBehaviour::SLOW_TO_LOAD);
    EXPECT_FALSE(house->IsLoaded(adverts->rewardedVideo));
    // The extra 0.2 s adds about six steps, so the check does not fall on the very frame the load
    // is due.
    Run(ads::HouseAdProvider::SLOW_LOAD_SECONDS + 0.2);
    EXPECT_TRUE(adverts->IsRewardedVideoReady());
}

}  // namespace

namespace {

// In the game the services controller hands its advert manager to the session when it is
// created, and every screen switch shows the banner.
using AdsInTheGameTest = testenv::BootedGame;

TEST_F(AdsInTheGameTest, TheSceneWiresTheAdvertsAndAStateSwitchShowsTheBanner) {
    Boot();
    AdsManager* adverts = GameManager::Instance()->adsManager.Get();
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(adverts, SDKController::Instance()->adsManager.Get());
    auto* house = dynamic_cast<ads::HouseAdProvider*>(adverts->Provider());
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->View(), nullptr);
    EXPECT_TRUE(house->View()->banner->ActiveSelf());  // the boot's switch to the menu
    // Hidden first, so the banner seen after the switch can't be the one left from the boot.
    adverts->HideBanner();
    Open(Enums::UISTATE::DAILY);
    EXPECT_TRUE(house->View()->banner->ActiveSelf());
}

}  // namespace
