// The process's player-preferences store: a memory store until the app opens the real one.
#pragma once

#include <memory>

#include "engine/store/key_value_store.h"

namespace engine {

KeyValueStore& Prefs();
// Installs `store` (null puts a fresh memory store back) and returns the previous one.
std::unique_ptr<KeyValueStore> SetPrefs(std::unique_ptr<KeyValueStore> store);

}  // namespace engine
