// The session's saved state as the screens reach it: through the session, which may be missing.
#pragma once

#include "game/session/game_manager.h"

namespace screens {

inline SaveData* Saved() {
    GameManager* session = GameManager::Instance();
    return session ? session->saveData.Get() : nullptr;
}

}  // namespace screens
