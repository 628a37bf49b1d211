// The loading text's cycle and the fade-out at the end of boot.
#include "game/screens/ui_loading.h"

#include "game/world/audio_manager.h"

TL_REGISTER_COMPONENT(UILoading)

void UILoading::OnEnable() {
    anim = gameObject->GetComponent<engine::Animator>();
    StartRoutine(TextRoutine());
}

engine::Routine UILoading::TextRoutine() {
    // Ends with the screen: deactivating it stops its routines.
    for (;;) {
        for (const char* form : {"LOADING", "LOADING.", "LOADING..", "LOADING..."}) {
            if (loading) loading->text = form;
            co_await engine::WaitSeconds(0.75f);
        }
    }
}

void UILoading::FadeAnimation() { StartRoutine(FadeRoutine()); }

engine::Routine UILoading::FadeRoutine() {
    if (anim) anim->Play("LoadingClose");
    co_await engine::WaitSeconds(0.5f);
    // The volume first: hiding the screen stops this routine.
    if (AudioManager* sound = AudioManager::Instance(); sound && sound->audioSourceSFX)
        sound->audioSourceSFX->SetVolume(1.0f);
    gameObject->SetActive(false);
}
