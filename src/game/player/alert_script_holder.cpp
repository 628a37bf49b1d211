// The alert sign's fixed world rotation in play, and its hiding by name.
#include "game/player/alert_script_holder.h"

#include "engine/scene/game_object.h"
#include "game/screens/ui_manager.h"

TL_REGISTER_COMPONENT(AlertScriptHolder)

void AlertScriptHolder::Reflect(engine::TypeBuilder<AlertScriptHolder>& t) {
    t.Method("Disable", &AlertScriptHolder::Disable);
}

void AlertScriptHolder::LateUpdate() {
    const UIManager* ui = UIManager::Instance();
    if (ui && ui->currState == Enums::UISTATE::INGAME)
        transform->SetEulerAngles(engine::Vec3(0.0f, 90.0f, 0.0f));
}

void AlertScriptHolder::Disable() { gameObject->SetActive(false); }
