// Loading and playing the game's sound effects.
#include "game/world/audio_manager.h"

#include <string_view>
#include <utility>

#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "game/core/pre_loader.h"
#include "game/core/qe_log.h"

TL_REGISTER_COMPONENT(AudioManager)

namespace {

constexpr std::string_view MUTE_SFX_KEY = "MuteSFX";
constexpr int COMBO_SLOT = Const::TOTAL_SFX - 1;

constexpr std::array<std::string_view, Const::TOTAL_SFX - 1> SFX_NAMES = {
    "button", "danger", "dive",   "get_gem",     "hit",  "lose",        "swim",        "swim_fast",
    "throw",  "win",    "bubble", "combo_break", "jump", "jump_cheer0", "jump_cheer1", "jump_prep"};

bool IsStroke(Enums::SFX sfx) { return sfx == Enums::SFX::SWIM || sfx == Enums::SFX::SWIM_FAST; }

}  // namespace

std::string AudioManager::SBSFX(int tag) {
    if (tag < 0 || tag >= static_cast<int>(SFX_NAMES.size())) return {};
    return std::string(SFX_NAMES[static_cast<size_t>(tag)]);
}

engine::Routine AudioManager::Preload() {
    audioSourceSFX = gameObject->AddComponent<engine::SoundPlayer>();
    audioSourceSFXCombo = gameObject->AddComponent<engine::SoundPlayer>();
    // The routine may run on another component's host (the boot sequence awaits it), so the
    // callbacks reach this manager through a handle that reads empty once it is gone.
    const engine::Ref<AudioManager> self = this;
    auto into = [self](int slot) {
        return [self, slot](std::shared_ptr<const engine::SoundClip> clip) {
            if (self) self->SFXClip[static_cast<size_t>(slot)] = std::move(clip);
        };
    };
    for (int tag = 0; tag <= Const::TOTAL_SFX - 2; ++tag)
        co_await Quarvel::PreLoader::LoadAudio(std::string(Const::SFX_PATH) + SBSFX(tag),
                                               into(tag));
    co_await Quarvel::PreLoader::LoadAudio(std::string(Const::SFX_PATH) + "combo",
                                           into(COMBO_SLOT));
}

void AudioManager::PlaySound(Enums::SFX sfx) {
    // Drawn before anything can return early, so the game's random sequence does not depend on
    // whether sound is loaded, muted or present.
    const float pitchScale = IsStroke(sfx)
                                 ? engine::Platform().random.Range(1.0f - STROKE_PITCH_VARIATION,
                                                                   1.0f + STROKE_PITCH_VARIATION)
                                 : 1.0f;
    const int slot = static_cast<int>(sfx);
    if (slot < 0 || slot >= Const::TOTAL_SFX) {
        QeLog::W("PlaySound: no sound slot " + std::to_string(slot), "AudioManager");
        return;
    }
    engine::SoundPlayer* player = audioSourceSFX.Get();
    if (!player) return;
    player->clip = SFXClip[static_cast<size_t>(slot)];
    player->SetLoop(false);
    if (player->clip) player->PlayOneShot(player->clip, 1.0f, pitchScale);
}

void AudioManager::PlaySoundCombo(int combo) {
    engine::SoundPlayer* player = audioSourceSFXCombo.Get();
    if (!player) return;
    player->clip = SFXClip[COMBO_SLOT];
    player->SetLoop(false);
    // Set before playing so the voice starts at its own pitch, not the previous combo's.
    player->SetPitch(1.0f + static_cast<float>(combo) / 10.0f);
    if (player->clip) player->Play();
}

void AudioManager::MuteSound(bool sound) {
    engine::Prefs().SetInt(MUTE_SFX_KEY, sound ? 0 : 1);
    if (audioSourceSFX) audioSourceSFX->SetMute(sound);
    if (audioSourceSFXCombo) audioSourceSFXCombo->SetMute(sound);
}

void AudioManager::PlayBGM(Enums::BGM bgm) {
    const int slot = static_cast<int>(bgm);
    engine::SoundPlayer* player = audioSourceSFX.Get();
    if (!player || slot < 0 || slot >= Const::TOTAL_BGM) return;
    player->clip = BGMClip[static_cast<size_t>(slot)];
    player->SetLoop(true);
    if (player->clip) player->Play();
}
