// Voice bookkeeping between the game and the backend.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_clip.h"

namespace engine {

namespace {
// Maps the ids given to the game onto the backend's own voice ids and passes calls on through that
// table. Each entry keeps the params as asked, so the master volume can be applied afresh at every
// change, and shares the clip, so its samples outlive the voice. Calls with an unknown id do
// nothing, and Advance removes entries whose voices have ended.
VoiceId NextVoiceId() {
    static std::atomic<VoiceId> last{NO_VOICE};
    return ++last;
}
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend goes first: its voices may still read the clips held here.
    backend_.reset();
    voices_.clear();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A backend swapped in during a pause would otherwise start sounding at once.
    backend_->SetPaused(paused_);
}

VoiceId AudioSystem::Play(std::shared_ptr<const SoundClip> clip, const VoiceParams& params) {
    if (!clip) return NO_VOICE;
    const VoiceParams asked = ClampVoiceParams(params);
    const VoiceId backendId = backend_->Play(*clip, Heard(asked));
    if (backendId == NO_VOICE) return NO_VOICE;
    const VoiceId id = NextVoiceId();
    voices_[id] = {backendId, asked, std::move(clip)};
    return id;
}

void AudioSystem::Update(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.params = ClampVoiceParams(params);
    backend_->Update(it->second.backendId, Heard(it->second.params));
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The backend lets go first, because erasing the entry may free the clip it reads.
    backend_->Stop(it->second.backendId);
    voices_.erase(it);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && backend_->IsPlaying(it->second.backendId);
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetPaused(paused);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (const auto& [id, v] : voices_) backend_->Update(v.backendId, Heard(v.params));
}

void AudioSystem::Advance(double realDelta) {
    // The backend moves first, so voices ending in this frame are dropped in the same call.
    backend_->Advance(realDelta);
    std::erase_if(voices_, [this](const auto& entry) {
        return !backend_->IsPlaying(entry.second.backendId);
    });
}

VoiceParams AudioSystem::Heard(const VoiceParams& params) const {
    VoiceParams heard = params;
    // Works on a copy: 0.8 asked at master 0.5 is heard as 0.4, while the stored 0.8 stays for the
    // next change.
    heard.volume *= masterVolume_;
    return heard;
}

}  // namespace engine
