// The test provider's record keeping.
#include "game/services/recording_ad_provider.h"

namespace ads {

// Keeps adverts in a map under ids counted up from 1 and logs creation, Load, Show and Hide as
// text a test can compare. Load, when autoLoad is set, answers through Send, the same entry a test
// uses to play the SDK's part. Send updates the advert before calling its listener, so a listener
// that asks IsLoaded sees the new state.
void RecordingAdProvider::Initialize(const std::string& appId) {
    calls.push_back("Initialize " + appId);
}

AdId RecordingAdProvider::Create(AdKind kind, const std::string& unitId, AdListener listener) {
    const AdId id = next_++;
    ads_[id] = Ad{kind, unitId, std::move(listener)};
    calls.push_back("Create " + unitId);
    return id;
}
AdId RecordingAdProvider::CreateBanner(const std::string& unitId, AdListener listener) {
    return Create(AdKind::BANNER, unitId, std::move(listener));
}
AdId RecordingAdProvider::CreateInterstitial(const std::string& unitId, AdListener listener) {
    return Create(AdKind::INTERSTITIAL, unitId, std::move(listener));
}
AdId RecordingAdProvider::CreateRewarded(const std::string& unitId, AdListener listener) {
    return Create(AdKind::REWARDED, unitId, std::move(listener));
}

void RecordingAdProvider::Load(AdId id) {
    // Logged before the lookup, so a load of a destroyed or unknown id still appears in `calls`
    // but changes nothing else.
    calls.push_back("Load " + std::to_string(id));
    Ad* ad = Find(id);
    if (!ad) return;
    ++ad->loads;
    if (autoLoad) Send(id, AdEvent::LOADED);
}

bool RecordingAdProvider::IsLoaded(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.loaded;
}

void RecordingAdProvider::Show(AdId id) {
    calls.push_back("Show " + std::to_string(id));
    if (Ad* ad = Find(id)) {
        ad->shown = true;
        ++ad->shows;
    }
}

void RecordingAdProvider::Hide(AdId id) {
    calls.push_back("Hide " + std::to_string(id));
    if (Ad* ad = Find(id)) ad->shown = false;
}

AdId RecordingAdProvider::Latest(AdKind kind) const {
    AdId latest = 0;
    // The map runs in ascending id order and ids are not reused, so the last match is the newest:
    // banners 1 and 3 around an interstitial 2 give 3.
    for (const auto& [id, ad] : ads_)
        if (ad.kind == kind) latest = id;
    return latest;
}

RecordingAdProvider::Ad* RecordingAdProvider::Find(AdId id) {
    const auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

void RecordingAdProvider::Send(AdId id, AdEvent event, const std::string& message) {
    Ad* ad = Find(id);
    if (!ad) return;
    if (event == AdEvent::LOADED) ad->loaded = true;
    if (event == AdEvent::CLOSED) {
        ad->shown = false;
        ad->loaded = false;
    }
    // A copy, because the listener may destroy this advert, which would erase the function while
    // it runs; `ad` is not used after the call for the same reason.
    const AdListener listener = ad->listener;
    if (listener) listener(id, event, message);
}

}  // namespace ads
