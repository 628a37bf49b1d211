// What every screen's button handler shares: the input gate, the press's vibration and click,
// the advert service and the app events the screens report.
#pragma once

#include <string>
#include <utility>

#include "engine/platform/platform_services.h"
#include "game/core/enums.h"
#include "game/screens/ui_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/sdk_controller.h"
#include "game/session/game_manager.h"
#include "game/world/audio_manager.h"

namespace screen_feedback {

// A press's vibration, in milliseconds; nothing while the player has vibration switched off.
inline constexpr int PRESS_VIBRATION_MS = 50;

// The global input gate; closed when there is no screen manager at all.
inline bool CanPress() {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->canPressed;
}

inline void Vibrate() { engine::Platform().vibration.Vibrate(PRESS_VIBRATION_MS); }

inline void Click() {
    if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::CLICK);
}

// The session's advert service; null while the scene has none.
inline AdsManager* Adverts() {
    const GameManager* session = GameManager::Instance();
    return session ? session->adsManager.Get() : nullptr;
}

inline void AppEvent(const std::string& name, const std::string& parameter,
                     const game::ReportValue& value) {
    if (SDKController* services = SDKController::Instance())
        services->SendAppEvent(name, parameter, value);
}

}  // namespace screen_feedback
