// Simulated voice time and the play record.
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/audio/sound_clip.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Sums of float frame deltas land a hair short of the clip's end; that counts as the end.
bool ReachedEnd(double position, double length) { return position + Time::EPSILON >= length; }
}  // namespace

// The record keeps every play: room for many races of them up front, so a play in a frame
// seldom grows it (past that it doubles, as any vector).
NullAudioBackend::NullAudioBackend() { plays_.reserve(1024); }

VoiceId NullAudioBackend::Play(const SoundClip& clip, const VoiceParams& params) {
    plays_.push_back({clip.Name(), params.volume, params.pitch, params.loop, params.mute, frame_});
    const VoiceId id = ++lastId_;
    // A clip with no samples is over as soon as it starts, looping or not.
    if (clip.Length() > 0.0) voices_[id] = {id, clip.Name(), params, clip.Length(), 0.0};
    return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return voices_.contains(voice); }

void NullAudioBackend::Advance(double realSeconds) {
    ++frame_;
    if (paused_ || !(realSeconds > 0.0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        v.position += realSeconds * v.params.pitch;
        if (!ReachedEnd(v.position, v.length)) {
            ++it;
        } else if (v.params.loop) {
            v.position = std::fmod(v.position, v.length);
            if (ReachedEnd(v.position, v.length)) v.position = 0.0;
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

std::vector<NullAudioBackend::VoiceState> NullAudioBackend::LiveVoices() const {
    std::vector<VoiceState> out;
    out.reserve(voices_.size());
    for (const auto& [id, v] : voices_) out.push_back(v);
    return out;
}

const NullAudioBackend::VoiceState* NullAudioBackend::Voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
