// The house adverts' loading, showing, countdown and closing.
#include "game/services/house_ad_provider.h"

#include <cmath>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

// Runs adverts as a small state machine keyed by AdId: Load starts a wait, Tick turns it into
// loaded or failed, Show puts a loaded advert on screen, and Close or Destroy takes it off.
// Results reach the listeners through Send, while Refresh works out what the widgets show from
// ads_ and onScreen_. One interstitial or rewarded advert at most is up at a time; banners go by
// their own shown flag. Without a view the same events are still sent.
TL_REGISTER_COMPONENT(HouseAdView)

namespace ads {

namespace {

// What the house adverts promote: the game's own skins and stages.
const std::vector<std::string> PROMOTIONS = {
    "EIGHT SWIMMERS TO COLLECT\nSpend your gems in the skin shop",
    "EVERY TENTH STAGE\nRace five rivals on the open ocean",
    "A CHEST EVERY DAY\nClaim free gems from the daily reward",
    "DUEL STAGES\nEvery fifth stage, one rival in the next lane",
};
const std::string BANNER_TEXT = "New swimmers wait in the skin shop";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

HouseAdProvider::HouseAdProvider(engine::Scene& scene, Behaviour behaviour)
    : scene_(scene), behaviour_(behaviour) {}

HouseAdProvider::~HouseAdProvider() {
    if (!view_) return;
    // The view stays in the scene (which may itself be going); its buttons must not call back.
    if (view_->interstitialClose) view_->interstitialClose->onClick.RemoveAllListeners();
    if (view_->rewardedClose) view_->rewardedClose->onClick.RemoveAllListeners();
}

void HouseAdProvider::Initialize(const std::string&) {
    // A second call would put another set of widgets in the scene, so the first view is kept.
    if (view_) return;
    const auto source = engine::Assets().Load<engine::Template>(VIEW_PATH);
    if (!source) {
        engine::log::Warning(std::string("No house advert widgets at ") + VIEW_PATH +
                             ": adverts load and show with nothing on screen");
        return;
    }
    engine::GameObject* made = engine::Instantiate(scene_, *source);
    made->SetHiddenFromListing(true);
    view_ = made->GetComponent<HouseAdView>();
    if (!view_) return;
    // The listener reads onScreen_ when clicked, not now, so one listener serves whichever advert
    // is up. With none up the id is 0, which Close does not find.
    if (view_->interstitialClose)
        view_->interstitialClose->onClick.AddListener([this] { Close(onScreen_); });
    if (view_->rewardedClose)
        view_->rewardedClose->onClick.AddListener([this] { Close(onScreen_); });
    if (view_->bannerText) view_->bannerText->text = BANNER_TEXT;
    Refresh();
}

AdId HouseAdProvider::Create(AdKind kind, AdListener listener) {
    // Ids count up from 1 and are not reused, which leaves 0 free to mean "none" in onScreen_.
    const AdId id = next_++;
    ads_[id] = Ad{kind, std::move(listener)};
    return id;
}
AdId HouseAdProvider::CreateBanner(const std::string&, AdListener listener) {
    return Create(AdKind::BANNER, std::move(listener));
}
AdId HouseAdProvider::CreateInterstitial(const std::string&, AdListener listener) {
    return Create(AdKind::INTERSTITIAL, std::move(listener));
}
AdId HouseAdProvider::CreateRewarded(const std::string&, AdListener listener) {
    return Create(AdKind::REWARDED, std::move(listener));
}

void HouseAdProvider::Load(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    // Answered from the next frame's tick, as an SDK answers later, never inside the request.
    it->second.loading = true;
    // A wait of 0.0 is answered by the next Tick whatever its delta. Loading again during a wait
    // starts the wait over.
    it->second.loadLeft = behaviour_ == Behaviour::SLOW_TO_LOAD ? SLOW_LOAD_SECONDS : 0.0;
}

bool HouseAdProvider::IsLoaded(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.loaded;
}

void HouseAdProvider::Show(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    // A banner may be shown before it has loaded: the flag is remembered, and the Refresh after
    // its load makes it appear.
    if (ad.kind == AdKind::BANNER) {
        ad.shown = true;
        Refresh();
        return;
    }
    // Refused without any event: the caller's listener hears nothing when the advert is not loaded
    // or another one is up.
    if (!ad.loaded || onScreen_) return;
    if (behaviour_ == Behaviour::FAILS_TO_SHOW) {
        // A failed show uses up the load as well, so a new Load is needed before the next try.
        ad.loaded = false;
        // An interstitial has no such event: it is dismissed at once instead.
        Send(id, ad.kind == AdKind::REWARDED ? AdEvent::FAILED_TO_SHOW : AdEvent::CLOSED);
        return;
    }
    ad.shown = true;
    ad.loaded = false;  // an advert plays once
    onScreen_ = id;
    rewardLeft_ = REWARD_SECONDS;
    rewardEarned_ = false;
    const std::string& text = Promotion();
    if (view_ && view_->interstitialText) view_->interstitialText->text = text;
    if (view_ && view_->rewardedText) view_->rewardedText->text = text;
    Refresh();
    // Sent last, once all state is set: the listener may call back into the provider, even to
    // destroy this advert, and `ad` is not touched afterwards.
    Send(id, AdEvent::OPENING);
}

void HouseAdProvider::Hide(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end() || it->second.kind != AdKind::BANNER) return;
    it->second.shown = false;
    Refresh();
}

void HouseAdProvider::Destroy(AdId id) {
    // Destroying the advert on screen frees the slot for the next one, but sends no CLOSED.
    if (id == onScreen_) onScreen_ = 0;
    ads_.erase(id);
    Refresh();
}

void HouseAdProvider::Close(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end() || !it->second.shown) return;
    it->second.shown = false;
    // The slot is freed before CLOSED goes out, so the listener can show another advert from
    // inside its callback.
    onScreen_ = 0;
    Refresh();
    Send(id, AdEvent::CLOSED);
}

void HouseAdProvider::Send(AdId id, AdEvent event, const std::string& message) {
    const auto it = ads_.find(id);
    if (it == ads_.end() || !it->second.listener) return;
    // A copy, because the listener may destroy its own advert, and erasing the entry would destroy
    // the function while it runs.
    const AdListener listener = it->second.listener;
    listener(id, event, message);
}

const std::string& HouseAdProvider::Promotion() {
    // Goes round the list: with four texts the fifth call has promotion_ at 4, and 4 % 4 = 0 gives
    // the first again.
    const std::string& text = PROMOTIONS[promotion_ % PROMOTIONS.size()];
    ++promotion_;
    return text;
}

void HouseAdProvider::Tick(double realDelta) {
    // Answers are collected first and sent after the loop, since a listener may create or destroy
    // adverts and so change ads_ in the middle of the walk. Send looks each id up again, so one
    // destroyed by an earlier listener is skipped.
    std::vector<std::pair<AdId, bool>> answered;  // id, loaded
    for (auto& [id, ad] : ads_) {
        if (!ad.loading) continue;
        ad.loadLeft -= realDelta;
        if (ad.loadLeft > 0.0) continue;
        ad.loading = false;
        ad.loaded = behaviour_ != Behaviour::NEVER_LOADS;
        answered.emplace_back(id, ad.loaded);
    }
    for (const auto& [id, loaded] : answered)
        Send(id, loaded ? AdEvent::LOADED : AdEvent::FAILED_TO_LOAD,
             loaded ? "" : "No house advert to show");
    if (!answered.empty()) Refresh();

    // Looked up only after the answers are sent, as their listeners may have shown or destroyed an
    // advert.
    const auto shown = ads_.find(onScreen_);
    if (shown == ads_.end() || shown->second.kind != AdKind::REWARDED || rewardEarned_) return;
    rewardLeft_ -= realDelta;
    if (rewardLeft_ <= 0.0) {
        // Set before the event, so the reward is sent once per showing and the countdown stops on
        // later ticks.
        rewardEarned_ = true;
        Send(onScreen_, AdEvent::REWARD_EARNED);
    }
    Refresh();
}

void HouseAdProvider::Refresh() {
    if (!view_) return;
    bool bannerShown = false;
    for (const auto& [id, ad] : ads_)
        if (ad.kind == AdKind::BANNER && ad.shown && ad.loaded) bannerShown = true;
    SetShown(view_->banner, bannerShown);
    const auto shown = ads_.find(onScreen_);
    // BANNER stands for "nothing up" here: a banner is never put in onScreen_, so this value hides
    // both panels.
    const AdKind kind = shown == ads_.end() ? AdKind::BANNER : shown->second.kind;
    SetShown(view_->interstitial, kind == AdKind::INTERSTITIAL);
    SetShown(view_->rewarded, kind == AdKind::REWARDED);
    // Rounded up, so 5.0 and 4.2 seconds both read 5, and 0.1 still reads 1 until the reward is
    // earned.
    if (view_->rewardedCountdown)
        view_->rewardedCountdown->text =
            rewardEarned_
                ? "REWARD EARNED - CLOSE TO COLLECT"
                : "REWARD IN " +
                      std::to_string(static_cast<int>(std::ceil(std::max(rewardLeft_, 0.0))));
}

}  // namespace ads
