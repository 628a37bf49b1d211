// The seam between the engine's sound model and whatever makes the sound: voices started from
// clips, changed and stopped by id, and a pause that holds every voice.
#pragma once

#include <cstdint>

namespace engine {

class SoundClip;

// Ids are never reused, so a stale id simply reads as not playing.
using VoiceId = std::uint64_t;
inline constexpr VoiceId NO_VOICE = 0;

struct VoiceParams {
    static constexpr float MIN_PITCH = 0.01f;

    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate; 2 plays twice as fast (and an octave up)
    bool loop = false;
    bool mute = false;  // a muted voice keeps running, silently

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// Volume into 0..1 (not finite: 0), pitch to at least MIN_PITCH (not finite: 1).
VoiceParams ClampVoiceParams(VoiceParams params);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice; NO_VOICE when it cannot. The caller keeps `clip` alive until the voice has
    // been stopped or has ended. Params arrive clamped, with the master volume already applied.
    virtual VoiceId Play(const SoundClip& clip, const VoiceParams& params) = 0;
    // New params for a live voice; ignored for one that has ended.
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True from Play until the voice is stopped or a non-looping voice reaches the clip's end;
    // a paused voice still counts as playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Every voice, including ones started while paused, halts until unpaused and then resumes
    // where it was.
    virtual void SetPaused(bool paused) = 0;
    // Real seconds since the last call (once per frame); backends whose playback runs on its own
    // clock may ignore it.
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
