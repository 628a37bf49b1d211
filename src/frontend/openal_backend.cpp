// OpenAL source pool and voice bookkeeping.
#include "frontend/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>

#include "engine/audio/sound_clip.h"
#include "engine/platform/log.h"
#include "frontend/quiet_stderr.h"

namespace frontend {

namespace {

// Plays clips by pairing a source from a fixed pool with a buffer made for that one voice. Open
// creates the device, context and pool; Play takes a free source and records the voice under a new
// id, and Release returns the source and deletes the buffer. Advance has to be called regularly,
// because finished voices keep their source until it collects them. The paused flag is shared by
// Play and SetPaused, so a voice requested during a pause waits for its end.
ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

// Probing for a sound card makes the audio libraries print lines of their own when there is
// none; the caller says it once.
ALCdevice* OpenDevice() {
    // The guard lives until the function returns, so it covers the whole device probe.
    QuietStderr quiet;
    return alcOpenDevice(nullptr);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    ALCdevice* device = OpenDevice();
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend());
    // Device and context are handed over before the sources are made, so the destructor closes
    // both if that step fails.
    backend->device_ = device;
    backend->context_ = context;
    backend->freeSources_.resize(SOURCES);
    // Reading the error clears any earlier one, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(SOURCES, backend->freeSources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // No sources were created, so the destructor must find no names to delete.
        backend->freeSources_.clear();
        return nullptr;
    }
    // Game sounds are not placed in space.
    for (ALuint s : backend->freeSources_) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
    return backend;
}

// Each source is stopped and detached before its buffer goes, because OpenAL refuses to delete a
// buffer in use. The context is made non-current before it is destroyed, and the device closes
// last.
OpenAlBackend::~OpenAlBackend() {
    if (!context_) return;
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteBuffers(1, &voice.buffer);
        freeSources_.push_back(voice.source);
    }
    voices_.clear();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

void OpenAlBackend::Apply(unsigned source, const engine::VoiceParams& params) {
    // Mute only sets the gain to zero; the voice keeps advancing and is heard from its current
    // position when unmuted.
    alSourcef(source, AL_GAIN, params.mute ? 0.0f : params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

engine::VoiceId OpenAlBackend::Play(const engine::SoundClip& clip,
                                    const engine::VoiceParams& params) {
    const std::vector<int16_t>& pcm = clip.Pcm16();
    const int channels = clip.Channels();
    if (pcm.empty() || clip.SampleRate() <= 0 || (channels != 1 && channels != 2))
        return engine::NO_VOICE;
    if (freeSources_.empty()) {
        // Every source is busy: the oldest one-shot makes way (loops are music and ambience).
        auto oldest = voices_.end();
        // The lowest order among non-looping voices loses its source: with a loop at 3 and
        // one-shots at 7 and 9, the voice at 7 is released. If every voice loops, the new sound is
        // refused.
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (!it->second.loop &&
                (oldest == voices_.end() || it->second.order < oldest->second.order))
                oldest = it;
        if (oldest == voices_.end()) return engine::NO_VOICE;
        Release(oldest->first);
    }
    Voice voice;
    voice.source = freeSources_.back();
    freeSources_.pop_back();
    voice.loop = params.loop;
    voice.order = ++started_;
    alGetError();
    alGenBuffers(1, &voice.buffer);
    alBufferData(voice.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.SampleRate());
    // The source goes back to the pool on failure, or each failed clip would shrink it by one.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &voice.buffer);
        freeSources_.push_back(voice.source);
        return engine::NO_VOICE;
    }
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
    Apply(voice.source, params);
    alSourceRewind(voice.source);
    if (!paused_) {
        alSourcePlay(voice.source);
        voice.started = true;
    }
    const engine::VoiceId id = ++lastId_;
    voices_.emplace(id, voice);
    return id;
}

void OpenAlBackend::Update(engine::VoiceId id, const engine::VoiceParams& params) {
    auto it = voices_.find(id);
    // An ended voice that Advance has not yet collected is treated like an unknown id.
    if (it == voices_.end() || Ended(it->second)) return;
    it->second.loop = params.loop;
    Apply(it->second.source, params);
}

void OpenAlBackend::Release(engine::VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteBuffers(1, &it->second.buffer);
    freeSources_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenAlBackend::Stop(engine::VoiceId id) { Release(id); }

// A voice waiting for the pause to end has a source that never played, so its state alone would
// read as finished; the started flag keeps Advance from collecting it.
bool OpenAlBackend::Ended(const Voice& voice) const {
    if (!voice.started) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

bool OpenAlBackend::IsPlaying(engine::VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && !Ended(it->second);
}

void OpenAlBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& [id, voice] : voices_) {
        if (paused) {
            if (voice.started && !Ended(voice)) alSourcePause(voice.source);
        } else {
            // Paused sources resume where they were; voices started during the pause begin now.
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // A voice that finished before the pause is in the stopped state, so it is not played
            // again.
            if (!voice.started || state == AL_PAUSED) alSourcePlay(voice.source);
            voice.started = true;
        }
    }
}

// Ids are gathered first because Release erases from the map being walked. The elapsed time is
// ignored: the source states tell what has finished.
void OpenAlBackend::Advance(double) {
    std::vector<engine::VoiceId> ended;
    for (const auto& [id, voice] : voices_)
        if (Ended(voice)) ended.push_back(id);
    for (engine::VoiceId id : ended) Release(id);
}

}  // namespace frontend
