// Advert requests, pacing and the frame step that acts on what the provider reported.
//
//   Setup              Start, UseProvider
//   Requests           RequestBanner, RequestInterstitial, RequestRewardedVideo
//   Showing            ShowBanner, ShowInterstitial, ShowRewardedVideo
//   Frame step         Update, Handle
#include "game/services/ads_manager.h"

#include "engine/world.h"
#include "game/core/kvb.h"
#include "game/services/house_ad_provider.h"

// Turns what the advert provider reports into actions on the game's frame loop. Start makes sure
// there is a provider and requests the three adverts, whose listeners only append to an inbox
// under a lock. Update empties the inbox through Handle, which sets closeRewarded, claimRewarded
// and adsClosed. Once the whole batch is handled, Update turns those flags into one callback to
// whoever asked for the rewarded advert and into the return of the sound.
TL_REGISTER_COMPONENT(AdsManager)

using ads::AdEvent;
using ads::AdKind;

namespace {

// Ends in a space because the provider's message is appended directly to it.
const std::string FAILED = "HandleFailedToReceiveAd event received with message: ";
const std::string OPENED = "HandleAdOpened event received";
const std::string CLOSED = "HandleAdClosed event received";
const std::string LEAVING = "HandleAdLeavingApplication event received";
const std::string LOADED = "HandleAdLoaded event received";

}  // namespace

// The two callbacks are left out: they are functions that ShowRewardedVideo sets anew for each
// advert it shows.
void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
    t.Field("bannerView", &AdsManager::bannerView)
        .Field("interstitial", &AdsManager::interstitial)
        .Field("rewardedVideo", &AdsManager::rewardedVideo)
        .Field("APP_ID_ANDROID", &AdsManager::APP_ID_ANDROID)
        .Field("BANNER_ANDROID", &AdsManager::BANNER_ANDROID)
        .Field("INTERSTITIAL_ANDROID", &AdsManager::INTERSTITIAL_ANDROID)
        .Field("REWARDED_VIDEO_ANDROID", &AdsManager::REWARDED_VIDEO_ANDROID)
        .Field("APP_ID_IOS", &AdsManager::APP_ID_IOS)
        .Field("BANNER_IOS", &AdsManager::BANNER_IOS)
        .Field("INTERSTITIAL_IOS", &AdsManager::INTERSTITIAL_IOS)
        .Field("REWARDED_VIDEO_IOS", &AdsManager::REWARDED_VIDEO_IOS)
        .Field("intCount", &AdsManager::intCount)
        .Field("claimRewarded", &AdsManager::claimRewarded)
        .Field("closeRewarded", &AdsManager::closeRewarded)
        .Field("adsClosed", &AdsManager::adsClosed)
        .Field("houseAdBehaviour", &AdsManager::houseAdBehaviour);
}

// ---- Setup -----------------------------------------------------------------------------------

void AdsManager::UseProvider(std::unique_ptr<ads::AdProvider> provider) {
    provider_ = std::move(provider);
}

void AdsManager::Start() {
    if (!provider_)
        provider_ = std::make_unique<ads::HouseAdProvider>(
            gameObject->GetScene(), behaviourOverride.value_or(houseAdBehaviour));
    // Initialising and muting come before the first request, so no advert is created on a provider
    // that is not set up yet.
    provider_->Initialize(APP_ID_ANDROID);
    provider_->SetApplicationMuted(true);
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

void AdsManager::OnDestroy() {
    // The provider's adverts go with it; whatever it still reports lands in an inbox no one reads.
    provider_.reset();
}

// The lambda holds shared pointers to the lock and the inbox instead of `this`, so an event that
// arrives after the component is gone still writes to live memory. The kind is captured because
// the provider passes only the id, the event and the message.
ads::AdListener AdsManager::ListenerFor(AdKind kind) {
    // Only notes the event: the provider may call from another thread, and what it means for
    // the game is decided in the frame step.
    return [lock = inboxLock_, inbox = inbox_, kind](ads::AdId id, AdEvent event,
                                                     const std::string& message) {
        const std::lock_guard<std::mutex> guard(*lock);
        inbox->push_back({kind, id, event, message});
    };
}

// ---- Requests --------------------------------------------------------------------------------

void AdsManager::RequestBanner() {
    if (!provider_) return;
    // An id of 0 means there is no advert yet. A previous one is destroyed before its id is
    // overwritten, since nothing else here remembers the id and it could not be released later.
    if (bannerView) provider_->Destroy(bannerView);
    bannerView = provider_->CreateBanner(BANNER_ANDROID, ListenerFor(AdKind::BANNER));
    provider_->Load(bannerView);
    // Shown only when asked.
    provider_->Hide(bannerView);
}

void AdsManager::RequestInterstitial() {
    if (!provider_) return;
    if (interstitial) provider_->Destroy(interstitial);
    interstitial =
        provider_->CreateInterstitial(INTERSTITIAL_ANDROID, ListenerFor(AdKind::INTERSTITIAL));
    provider_->Load(interstitial);
}

void AdsManager::RequestRewardedVideo() {
    if (!provider_) return;
    // After a failed load the id is already 0, so there is nothing to destroy and this simply
    // starts afresh.
    if (rewardedVideo) provider_->Destroy(rewardedVideo);
    rewardedVideo =
        provider_->CreateRewarded(REWARDED_VIDEO_ANDROID, ListenerFor(AdKind::REWARDED));
    provider_->Load(rewardedVideo);
}

// ---- Showing ---------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    if (provider_ && bannerView) provider_->Show(bannerView);
}

void AdsManager::HideBanner() {
    if (provider_ && bannerView) provider_->Hide(bannerView);
}

void AdsManager::ShowInterstitial() {
    if (!provider_ || !interstitial) return;
    if (provider_->IsLoaded(interstitial)) {
        ++intCount;
        // Only calls that find a loaded advert are counted. Starting from 0, the first and second
        // such calls return here with the advert still loaded, and the third shows it.
        if (intCount % 3 != 0) return;
        provider_->Show(interstitial);
        // The sound stays paused until the CLOSED event sets adsClosed and Update resumes it.
        DisableSoundForAds(true);
        return;
    }
    // With nothing loaded, this call shows nothing and leaves intCount alone; the new advert is
    // for a later call.
    RequestInterstitial();
    DisableSoundForAds(false);
}

// Not a pure query: a false answer also sends a new request, which replaces the advert held so
// far.
bool AdsManager::IsLoadedInterstitial() {
    if (provider_ && interstitial) return provider_->IsLoaded(interstitial);
    RequestInterstitial();
    return false;
}

bool AdsManager::IsRewardedVideoReady() {
    if (provider_ && rewardedVideo && provider_->IsLoaded(rewardedVideo)) return true;
    RequestRewardedVideo();
    return false;
}

bool AdsManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) {
    if (!provider_) return false;
    // The id is 0 after a failed load, so this call can only ask for a new advert and report that
    // none was shown.
    if (!rewardedVideo) {
        RequestRewardedVideo();
        DisableSoundForAds(false);
        return false;
    }
    // Tested before the callbacks are stored, so a refused call neither runs its own pair later
    // nor overwrites the pair already stored.
    if (!IsRewardedVideoReady()) return false;
    actionEarnReward = std::move(earned);
    actionCancelReward = std::move(cancelled);
    provider_->Show(rewardedVideo);
    DisableSoundForAds(true);
    return true;
}

void AdsManager::DisableSoundForAds(bool isDisable) {
    engine::World::Current().audio.SetPaused(isDisable);
}

// ---- Frame step ------------------------------------------------------------------------------

void AdsManager::Handle(const Received& r) {
    switch (r.kind) {
        case AdKind::BANNER:
            if (r.event == AdEvent::FAILED_TO_LOAD) KVB::Log(FAILED + r.message);
            if (r.event == AdEvent::OPENING) KVB::Log(OPENED);
            if (r.event == AdEvent::CLOSED) KVB::Log(CLOSED);
            if (r.event == AdEvent::LEAVING_APPLICATION) KVB::Log(LEAVING);
            break;
        case AdKind::INTERSTITIAL:
            if (r.event == AdEvent::LOADED) KVB::Log(LOADED);
            if (r.event == AdEvent::FAILED_TO_LOAD) KVB::Log(FAILED + r.message);
            if (r.event == AdEvent::OPENING) KVB::Log(OPENED);
            if (r.event == AdEvent::LEAVING_APPLICATION) KVB::Log(LEAVING);
            if (r.event == AdEvent::CLOSED) {
                KVB::Log(CLOSED);
                // A closed interstitial is used up, so its successor starts loading now rather
                // than when a screen next asks.
                RequestInterstitial();
                adsClosed = true;
            }
            break;
        case AdKind::REWARDED:
            switch (r.event) {
                case AdEvent::LOADED:
                    KVB::Log(LOADED);
                    break;
                case AdEvent::OPENING:
                    KVB::Log(OPENED);
                    break;
                case AdEvent::CLOSED:
                    // The outcome is settled in Update, after the whole batch. If REWARD_EARNED
                    // and CLOSED arrive in the same batch, the reward therefore counts in
                    // whichever order they came.
                    closeRewarded = true;
                    RequestRewardedVideo();
                    adsClosed = true;
                    break;
                case AdEvent::REWARD_EARNED:
                    // Only noted here: the caller's callback waits until the advert has closed.
                    claimRewarded = true;
                    break;
                case AdEvent::FAILED_TO_LOAD:
                    // Only the advert in the field: a replaced one failing late changes nothing.
                    if (r.id == rewardedVideo) {
                        if (provider_) provider_->Destroy(rewardedVideo);
                        // No retry from here, which could repeat without end while loads keep
                        // failing. The 0 makes the next ShowRewardedVideo or IsRewardedVideoReady
                        // send the request.
                        rewardedVideo = 0;
                    }
                    break;
                case AdEvent::FAILED_TO_SHOW:
                    // The caller is waiting for an outcome and the game's sound was paused for
                    // the advert: both would otherwise stay so. It counts as closed unwatched.
                    RequestRewardedVideo();
                    closeRewarded = true;
                    claimRewarded = false;
                    adsClosed = true;
                    break;
                case AdEvent::LEAVING_APPLICATION:
                    break;
            }
            break;
    }
}

void AdsManager::Update() {
    // Ticked before the inbox is emptied, so events a provider reports during its tick are handled
    // in the same frame. Unscaled time keeps such a provider running while game time is slowed or
    // stopped.
    if (provider_) provider_->Tick(engine::World::Current().time.unscaledDeltaTime);
    std::vector<Received> received;
    {
        const std::lock_guard<std::mutex> guard(*inboxLock_);
        // The swap keeps the lock short and lets Handle run without it. Handle calls the provider,
        // and a listener called back from there takes this same lock, which is not recursive.
        received.swap(*inbox_);
    }
    for (const Received& r : received) Handle(r);

    if (closeRewarded) {
        // Cleared first: a callback may show the next advert.
        closeRewarded = false;
        if (claimRewarded) {
            claimRewarded = false;
            // Runs from a copy: a callback that calls ShowRewardedVideo assigns actionEarnReward,
            // which would otherwise replace the function while it is still executing.
            if (std::function<void()> earned = actionEarnReward) earned();
        } else if (std::function<void()> cancelled = actionCancelReward) {
            cancelled();
        }
    }
    if (adsClosed) {
        adsClosed = false;
        DisableSoundForAds(false);
    }
}
