// Sound through OpenAL Soft: a fixed pool of sources so one-shots overlap, one buffer per voice,
// pitch, gain, mute and a pause that holds every voice.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace frontend {

class OpenAlBackend final : public engine::AudioBackend {
public:
    static constexpr int SOURCES = 32;

    // Null when there is no audio device (the caller keeps the silent backend).
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;

    engine::VoiceId Play(const engine::SoundClip& clip, const engine::VoiceParams& params) override;
    void Update(engine::VoiceId voice, const engine::VoiceParams& params) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Advance(double realSeconds) override;

    int LiveVoices() const { return static_cast<int>(voices_.size()); }

private:
    OpenAlBackend() = default;
    struct Voice {
        unsigned source = 0;
        unsigned buffer = 0;
        bool loop = false;
        bool started = false;  // false while it waits for the pause to end
        uint64_t order = 0;
    };
    void Apply(unsigned source, const engine::VoiceParams& params);
    void Release(engine::VoiceId id);
    bool Ended(const Voice& voice) const;

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::vector<unsigned> freeSources_;
    std::unordered_map<engine::VoiceId, Voice> voices_;
    engine::VoiceId lastId_ = engine::NO_VOICE;
    uint64_t started_ = 0;
    bool paused_ = false;
};

}  // namespace frontend
