// The game's sound effects: clips loaded once at boot, played by SFX number on one effects
// player, the combo sound on its own player with a pitch that climbs with the combo, and mute.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_player.h"
#include "engine/routine/routine.h"
#include "game/core/constants.h"
#include "game/core/enums.h"
#include "game/core/singleton_component.h"

class AudioManager : public SingletonComponent<AudioManager> {
    TL_COMPONENT(AudioManager)
public:
    // Share of pitch by which a stroke sound may stray either way, so strokes never repeat
    // exactly; drawn per play, on that play's voice only.
    static constexpr float STROKE_PITCH_VARIATION = 0.03f;

    // Slots 0 to 15 follow SBSFX, slot 16 is the combo clip. A slot may be empty (clip missing).
    std::array<std::shared_ptr<const engine::SoundClip>, Const::TOTAL_SFX> SFXClip{};
    // Nothing fills it: the game has no music.
    std::array<std::shared_ptr<const engine::SoundClip>, Const::TOTAL_BGM> BGMClip{};
    // Made by Preload; empty until then.
    engine::Ref<engine::SoundPlayer> audioSourceSFX;
    engine::Ref<engine::SoundPlayer> audioSourceSFXCombo;
    // Not set and not used by the game.
    engine::Ref<engine::SoundPlayer> audioSourceBGM;

    // Adds the two players to this object, then loads the 17 clips one physics step each, in
    // slot order. Run it to completion before playing anything.
    engine::Routine Preload();

    // A one-shot of the slot on the effects player; an empty slot plays nothing.
    void PlaySound(Enums::SFX sfx);
    // The combo clip on the combo player at pitch 1 + combo / 10, which stays until the next call.
    void PlaySoundCombo(int combo);
    // Stores "MuteSFX" (0 while muted, 1 while audible) and mutes or unmutes both players.
    void MuteSound(bool sound);
    // The music slot, looping, on the effects player. The game never calls it.
    void PlayBGM(Enums::BGM bgm);

    // The clip name of slot `tag` (0 to 15); empty for any other tag, the combo slot included.
    static std::string SBSFX(int tag);

    static void Reflect(engine::TypeBuilder<AudioManager>& t) {
        t.Field("audioSourceSFX", &AudioManager::audioSourceSFX)
            .Field("audioSourceSFXCombo", &AudioManager::audioSourceSFXCombo)
            .Field("audioSourceBGM", &AudioManager::audioSourceBGM);
    }
};
