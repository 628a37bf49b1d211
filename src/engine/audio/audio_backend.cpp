// Clamping of voice parameters before they reach a backend.
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceParams ClampVoiceParams(VoiceParams params) {
    params.volume = std::isfinite(params.volume) ? std::clamp(params.volume, 0.0f, 1.0f) : 0.0f;
    params.pitch =
        std::isfinite(params.pitch) ? std::max(params.pitch, VoiceParams::MIN_PITCH) : 1.0f;
    return params;
}

}  // namespace engine
