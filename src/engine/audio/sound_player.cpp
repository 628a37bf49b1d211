// Voices of a sound player and how they follow its settings and lifecycle.
#include "engine/audio/sound_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

// Plays one main voice and any number of overlapping one-shots through the world's audio system,
// holding only their ids. The setters store a value and then call Apply, which sends fresh params
// to the voices still running. Starting a sound needs an enabled, active player, and disabling or
// destroying it stops them all. Without an audio system nothing sounds, but the settings are still
// kept.
TL_REGISTER_COMPONENT(engine::SoundPlayer)

namespace engine {

namespace {
// The world's audio, through the player's scene; null in a scene of no world.
AudioSystem* AudioOf(const Component& player) {
    return player.gameObject->GetScene().Services().audio;
}
}  // namespace

void SoundPlayer::Play() {
    AudioSystem* system = AudioOf(*this);
    if (!CanPlay("Play") || !system) return;
    AudioSystem& audio = *system;
    // Playing again restarts the main voice instead of layering a second one. The id is cleared at
    // once, so a missing clip below leaves no old id behind.
    audio.Stop(main_);
    main_ = NO_VOICE;
    // The path is used only while no clip is set; the loaded clip is kept, so later plays skip the
    // load.
    if (!clip && !clipPath.empty()) clip = Assets().Load<SoundClip>(clipPath);
    if (!clip) {
        log::Warning("SoundPlayer on " + gameObject->Name() +
                     (clipPath.empty() ? ": no clip" : ": no clip at \"" + clipPath + "\""));
        return;
    }
    main_ = audio.Play(clip, MainParams());
}

void SoundPlayer::PlayOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale,
                              float pitchScale) {
    AudioSystem* system = AudioOf(*this);
    if (!CanPlay("PlayOneShot") || !system) return;
    if (!oneShot) {
        log::Warning("SoundPlayer on " + gameObject->Name() + ": PlayOneShot without a clip");
        return;
    }
    AudioSystem& audio = *system;
    // Ended one-shots are dropped here so a player firing many of them stays small.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.IsPlaying(s.voice); });
    // The scales are cleaned here because they are multiplied again at each Apply. A volume scale
    // above 1 is allowed: 0.5 times 3 gives 1.5, which the audio system clamps to 1. A pitch scale
    // of 0 or less counts as 1.
    OneShot shot{NO_VOICE, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f,
                 std::isfinite(pitchScale) && pitchScale > 0.0f ? pitchScale : 1.0f};
    shot.voice = audio.Play(std::move(oneShot), OneShotParams(shot));
    if (shot.voice == NO_VOICE) return;
    // Room for a burst of overlapping one-shots from the first, so later bursts do not grow it.
    constexpr size_t ONE_SHOTS = 16;
    if (oneShots_.capacity() < ONE_SHOTS) oneShots_.reserve(ONE_SHOTS);
    oneShots_.push_back(shot);
}

void SoundPlayer::Stop() {
    if (AudioSystem* audio = AudioOf(*this)) {
        audio->Stop(main_);
        for (const OneShot& shot : oneShots_) audio->Stop(shot.voice);
    }
    // The ids are forgotten even when there is no audio system to tell.
    main_ = NO_VOICE;
    oneShots_.clear();
}

bool SoundPlayer::IsPlaying() const {
    const AudioSystem* audio = AudioOf(*this);
    return audio && main_ != NO_VOICE && audio->IsPlaying(main_);
}

void SoundPlayer::SetVolume(float volume) {
    volume_ = ClampVoiceParams({.volume = volume}).volume;
    Apply();
}

void SoundPlayer::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        log::Warning("SoundPlayer on " + gameObject->Name() + ": pitch must be a finite number");
        return;
    }
    pitch_ = ClampVoiceParams({.pitch = pitch}).pitch;
    Apply();
}

void SoundPlayer::SetLoop(bool loop) {
    loop_ = loop;
    Apply();
}

void SoundPlayer::SetMute(bool mute) {
    mute_ = mute;
    Apply();
}

void SoundPlayer::Awake() {
    // Content may hold values out of range; keep the getters saying what is heard.
    const VoiceParams clamped = ClampVoiceParams(MainParams());
    volume_ = clamped.volume;
    pitch_ = clamped.pitch;
}

void SoundPlayer::OnEnable() {
    // Runs on each enable, and since OnDisable stopped the voice, the sound starts from its
    // beginning.
    if (playOnAwake) Play();
}

void SoundPlayer::OnDisable() { Stop(); }

void SoundPlayer::OnDestroy() { Stop(); }

VoiceParams SoundPlayer::MainParams() const { return {volume_, pitch_, loop_, mute_}; }

VoiceParams SoundPlayer::OneShotParams(const OneShot& shot) const {
    // One-shots never loop, whatever the player's own setting, so they end by themselves and can
    // be dropped.
    return {volume_ * shot.volumeScale, pitch_ * shot.pitchScale, false, mute_};
}

void SoundPlayer::Apply() {
    AudioSystem* system = AudioOf(*this);
    if (!system) return;
    AudioSystem& audio = *system;
    // An unset or ended main voice needs no check, since the audio system ignores ids it does not
    // hold.
    audio.Update(main_, MainParams());
    std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.IsPlaying(s.voice); });
    for (const OneShot& shot : oneShots_) audio.Update(shot.voice, OneShotParams(shot));
}

bool SoundPlayer::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    log::Warning("SoundPlayer on " + gameObject->Name() + ": " + what +
                 " ignored while disabled or inactive");
    return false;
}

}  // namespace engine
