// The vibration switch and its default backend.
#include "engine/platform/vibration.h"

namespace engine {

VibrationService::VibrationService() : backend_(std::make_unique<RecordingVibration>()) {}

VibrationService::VibrationService(std::unique_ptr<Vibration> backend) {
    SetBackend(std::move(backend));
}

void VibrationService::SetBackend(std::unique_ptr<Vibration> backend) {
    // Null is replaced here, so Vibrate and Backend() can dereference backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingVibration>();
}

void VibrationService::Vibrate(int milliseconds) {
    // This guard keeps the promise that backends see only positive durations; calls made directly
    // through Backend() skip it.
    if (!enabled_ || milliseconds <= 0) return;
    backend_->Vibrate(milliseconds);
}

}  // namespace engine
