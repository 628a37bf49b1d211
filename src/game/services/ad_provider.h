// The advert provider the game talks to, shaped like a mobile advertising SDK: initialise, a
// bottom banner of standard size, an interstitial and a rewarded advert, each made for an ad
// unit, loaded with an empty request and reporting what happens to it through events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ads {

enum class AdKind { BANNER, INTERSTITIAL, REWARDED };

enum class AdEvent {
    LOADED,
    FAILED_TO_LOAD,  // with the provider's message
    OPENING,
    CLOSED,
    LEAVING_APPLICATION,
    REWARD_EARNED,   // rewarded adverts only
    FAILED_TO_SHOW,  // rewarded adverts only
};

const char* AdEventName(AdEvent event);

// One advert the provider made; 0 is none.
using AdId = std::uint32_t;

// Events may arrive on any thread (a mobile SDK calls back from its own), so whoever listens
// must do no more than note them for its own frame step.
using AdListener = std::function<void(AdId id, AdEvent event, const std::string& message)>;

class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // Adverts play without sound of their own.
    virtual void SetApplicationMuted(bool muted) = 0;

    // A banner of the standard size at the bottom of the screen, shown until hidden.
    virtual AdId CreateBanner(const std::string& unitId, AdListener listener) = 0;
    virtual AdId CreateInterstitial(const std::string& unitId, AdListener listener) = 0;
    virtual AdId CreateRewarded(const std::string& unitId, AdListener listener) = 0;

    // Loads the advert with an empty request; LOADED or FAILED_TO_LOAD follows.
    virtual void Load(AdId id) = 0;
    virtual bool IsLoaded(AdId id) const = 0;
    virtual void Show(AdId id) = 0;
    virtual void Hide(AdId id) = 0;  // banners
    // The advert is gone; its id names nothing afterwards and it sends no more events.
    virtual void Destroy(AdId id) = 0;

    // Called once per frame with the frame's real time, for providers that run on the game's
    // own loop; an SDK with threads of its own ignores it.
    virtual void Tick(double realDelta) {}
};

}  // namespace ads
