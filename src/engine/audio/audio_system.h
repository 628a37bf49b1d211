// The world's sound: the backend in use, the pause that holds every sound (the pause screen),
// the master volume, and the voices the game has started.
#pragma once

#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace engine {

class SoundClip;

class AudioSystem {
public:
    // Starts on a NullAudioBackend.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the backend (null: a fresh NullAudioBackend). Voices of the old one end with it;
    // the new one is told the current pause.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }
    // The backend as a T, or null when it is something else.
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(backend_.get());
    }

    // Starts a voice of `clip` (kept alive while the voice lives); NO_VOICE for a null clip or
    // when the backend refuses. Ids come from one process-wide sequence, so an id of another
    // system or of a replaced backend never names a live voice here.
    VoiceId Play(std::shared_ptr<const SoundClip> clip, const VoiceParams& params);
    void Update(VoiceId voice, const VoiceParams& params);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;

    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // 0..1; scales every voice, those already playing included.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Once per frame with the real (unscaled) delta: sound keeps going at time scale 0.
    void Advance(double realDelta);

private:
    struct Voice {
        VoiceId backendId = NO_VOICE;
        VoiceParams params;  // as asked, before the master volume
        std::shared_ptr<const SoundClip> clip;
    };

    VoiceParams Heard(const VoiceParams& params) const;

    std::unique_ptr<AudioBackend> backend_;
    // Nodes from a pool of their own: a one-shot allocates nothing once warm.
    std::pmr::unsynchronized_pool_resource voicePool_;
    std::pmr::unordered_map<VoiceId, Voice> voices_{&voicePool_};
    bool paused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
