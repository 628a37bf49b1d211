// The process-wide platform services.
#include "engine/platform/platform_services.h"

namespace engine {

// Hands each backend to its service and owns the single PlatformServices object, built on the
// first Platform() call.
void PlatformServices::SetVibrationBackend(std::unique_ptr<Vibration> backend) {
    vibration.SetBackend(std::move(backend));
}

void PlatformServices::SetUrlOpenerBackend(std::unique_ptr<UrlOpener> backend) {
    urlOpener.SetBackend(std::move(backend));
}

void PlatformServices::SetHttpBackend(std::unique_ptr<HttpFetcher> backend) {
    http.SetBackend(std::move(backend));
}

PlatformServices& Platform() {
    static PlatformServices services;
    return services;
}

// Assignment also returns a manual clock to system mode, so SetNow must be called again.
void ResetPlatformForTests() { Platform() = PlatformServices(); }

}  // namespace engine
