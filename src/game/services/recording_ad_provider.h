// An advert provider for tests: records every call, loads nothing on its own, and sends the
// events a test asks for, as an SDK would from its own thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services/ad_provider.h"

namespace ads {

class RecordingAdProvider : public AdProvider {
public:
    struct Ad {
        AdKind kind;
        std::string unitId;
        AdListener listener;
        bool loaded = false;
        bool shown = false;  // on screen (a banner until hidden, the others until closed)
        int loads = 0;
        int shows = 0;
    };

    void Initialize(const std::string& appId) override;
    void SetApplicationMuted(bool muted) override { this->muted = muted; }
    AdId CreateBanner(const std::string& unitId, AdListener listener) override;
    AdId CreateInterstitial(const std::string& unitId, AdListener listener) override;
    AdId CreateRewarded(const std::string& unitId, AdListener listener) override;
    void Load(AdId id) override;
    bool IsLoaded(AdId id) const override;
    void Show(AdId id) override;
    void Hide(AdId id) override;
    void Destroy(AdId id) override { ads_.erase(id); }

    // The newest live advert of a kind (0: none), and what the provider knows of one.
    AdId Latest(AdKind kind) const;
    Ad* Find(AdId id);
    // Sends an event of the advert, keeping the advert's state in step (LOADED marks it
    // loaded, CLOSED takes it off the screen).
    void Send(AdId id, AdEvent event, const std::string& message = "");
    // Every load is answered at once with LOADED (false: the test answers itself).
    bool autoLoad = true;

    std::vector<std::string> calls;  // "Initialize app", "Load 3", "Show 3", ...
    bool muted = false;

private:
    AdId Create(AdKind kind, const std::string& unitId, AdListener listener);

    std::map<AdId, Ad> ads_;
    AdId next_ = 1;
};

}  // namespace ads
