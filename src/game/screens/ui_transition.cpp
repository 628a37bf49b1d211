// The transition's cover, rebuild and reveal.
#include "game/screens/ui_transition.h"

#include "engine/tween/tweens.h"
#include "game/session/game_manager.h"

// Covers the screen, resets and restarts the game behind the cover, then fades out and hides its
// own object. The restart is awaited, so the reveal cannot begin on a half-built stage.
TL_REGISTER_COMPONENT(UITransition)

engine::Tween UITransition::FadeTo(float alpha) {
    engine::Image* image = background.Get();
    return engine::tween::Fade(
        image, [image] { return image->color; },
        [image](const engine::Color& c) { image->color = c; }, alpha, 0.3f);
}

void UITransition::StartTransition() { StartRoutine(TransitionRoutine()); }

engine::Routine UITransition::TransitionRoutine() {
    if (background) FadeTo(1.0f);
    // Matches the 0.3 s of FadeTo, so the reset happens once the cover is opaque.
    co_await engine::WaitRealSeconds(0.3f);
    if (GameManager* session = GameManager::Instance()) {
        session->ResetGame();
        co_await session->StartRoutine(session->StartGame());
    }
    if (!background) {
        gameObject->SetActive(false);
        co_return;
    }
    const engine::Ref<engine::GameObject> screen = gameObject;
    FadeTo(0.0f).OnComplete([screen] {
        if (screen) screen->SetActive(false);
    });
}
