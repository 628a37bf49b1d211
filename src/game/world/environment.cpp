// The environment descriptor's two operations: the board's text and the night lighting.
#include "game/world/environment.h"

TL_REGISTER_COMPONENT(Environment)

void Environment::ChangeStageText(const std::string& txt) {
    if (stageText) stageText->text = txt;
}

void Environment::EnableLight(bool enable) {
    if (!lighting) return;
    lighting->SetActive(enable);
    for (const engine::Ref<Buoy>& b : buoy) {
        if (!b) break;
        b->EnableLight(enable);
    }
}
