// A sound source on a scene object: one main voice (Play) plus overlapping one-shots, all
// following the player's volume, pitch and mute while they play, and all silenced when the
// player is disabled, deactivated or destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class SoundClip;

class SoundPlayer : public Component {
    TL_COMPONENT(SoundPlayer)
public:
    // The clip Play uses; a change is heard at the next Play.
    std::shared_ptr<const SoundClip> clip;
    // Content path of a clip ("Sounds/Splash"); loaded into `clip` at Play when `clip` is empty.
    std::string clipPath;
    // Play each time the player becomes active and enabled.
    bool playOnAwake = false;

    // Restarts the main voice from the beginning of `clip`. Refused (with a warning) while the
    // player is disabled or inactive, or when there is no clip.
    void Play();
    // An extra voice of `oneShot` at volume × `volumeScale` and pitch × `pitchScale`, with the
    // current mute, never looping; the main voice keeps playing. The scales stay with the voice,
    // so later volume and pitch changes reach it scaled; a pitch scale that is not a positive
    // number counts as 1.
    void PlayOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale = 1.0f,
                     float pitchScale = 1.0f);
    // Stops the main voice and every one-shot.
    void Stop();
    // Whether the main voice is playing (one-shots do not count).
    bool IsPlaying() const;

    // Setters apply to the live voices at once. Volume is clamped to 0..1, pitch to at least
    // VoiceParams::MIN_PITCH (a non-finite pitch is refused).
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Loop affects the main voice only: turned off mid-play, it ends after the current pass.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fields loaded from content land in the members directly and are heard from the next play
    // or setter call; game code goes through the setters.
    static void Reflect(TypeBuilder<SoundPlayer>& t) {
        t.Field("clipPath", &SoundPlayer::clipPath)
            .Field("volume", &SoundPlayer::volume_)
            .Field("pitch", &SoundPlayer::pitch_)
            .Field("loop", &SoundPlayer::loop_)
            .Field("mute", &SoundPlayer::mute_)
            .Field("playOnAwake", &SoundPlayer::playOnAwake)
            .Method("Play", &SoundPlayer::Play)
            .Method("Stop", &SoundPlayer::Stop);
    }

private:
    struct OneShot {
        VoiceId voice = NO_VOICE;
        float volumeScale = 1.0f;
        float pitchScale = 1.0f;
    };

    VoiceParams MainParams() const;
    VoiceParams OneShotParams(const OneShot& shot) const;
    // Pushes the current params to every live voice and forgets the ended one-shots.
    void Apply();
    bool CanPlay(const char* what) const;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId main_ = NO_VOICE;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
