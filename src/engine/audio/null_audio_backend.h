// The silent backend: keeps voice lifetimes on simulated time and records every play, for tests,
// headless runs and their trace. It is what the engine uses until a real backend is installed.
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;  // SoundClip::Name()
        float volume = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
        bool muted = false;
        std::uint64_t frame = 0;
        friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
    };

    struct VoiceState {
        VoiceId id = NO_VOICE;
        std::string clip;
        VoiceParams params;
        double length = 0.0;    // clip seconds
        double position = 0.0;  // clip seconds played so far (of the current pass when looping)
    };

    NullAudioBackend();

    VoiceId Play(const SoundClip& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    // Moves every voice on by `realSeconds` × its pitch unless paused; a non-looping voice that
    // reaches its clip's end is over. Each call closes one frame.
    void Advance(double realSeconds) override;

    bool IsPaused() const { return paused_; }

    // Every play so far, oldest first.
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

    // Live voices in the order they started.
    std::vector<VoiceState> LiveVoices() const;
    // Null once the voice is over.
    const VoiceState* Voice(VoiceId voice) const;

    // The frame number plays are stamped with: 1 at first, one more after each Advance. Driven
    // by a World (one Advance at the end of every frame) it equals time.frameCount during the
    // frame; a backend installed mid-run can be told where the run is.
    std::uint64_t Frame() const { return frame_; }
    void SetFrame(std::uint64_t frame) { frame_ = frame; }

private:
    // Ids rise, so this is start order. Nodes from a pool of their own: a play allocates
    // nothing once warm but its record.
    std::pmr::unsynchronized_pool_resource voicePool_;
    std::pmr::map<VoiceId, VoiceState> voices_{&voicePool_};
    std::vector<PlayRecord> plays_;
    VoiceId lastId_ = NO_VOICE;
    std::uint64_t frame_ = 1;
    bool paused_ = false;
};

}  // namespace engine
