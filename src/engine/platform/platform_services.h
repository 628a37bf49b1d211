// One of each platform service, headless by default, with the front end's backends plugged in.
#pragma once

#include <memory>

#include "engine/platform/http_fetch.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/quit.h"
#include "engine/platform/random_source.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"

namespace engine {

// Defaults record instead of acting (vibration, links, HTTP fetches), the clock follows the
// system, and the random source starts at Random::DEFAULT_SEED.
struct PlatformServices {
    VibrationService vibration;
    UrlOpenerService urlOpener;
    QuitRequest quit;
    LocalClock clock;
    Random random;
    HttpFetchService http;

    // A null backend restores the recording default. The on/off switch is kept.
    void SetVibrationBackend(std::unique_ptr<Vibration> backend);
    void SetUrlOpenerBackend(std::unique_ptr<UrlOpener> backend);
    void SetHttpBackend(std::unique_ptr<HttpFetcher> backend);
};

// The process's services. The game runs on one main thread, so there is no locking.
PlatformServices& Platform();

// Puts fresh defaults in place. The object stays where it is, so references taken from
// Platform() earlier remain valid (their backends do not).
void ResetPlatformForTests();

}  // namespace engine
