/*
 * Keeps one process-wide store in a function-local static, built on first use, which Prefs()
 * dereferences and SetPrefs() swaps.
 */
#include "engine/store/prefs.h"

#include "engine/store/memory_store.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}
}  // namespace

KeyValueStore& Prefs() { return *Slot(); }

std::unique_ptr<KeyValueStore> SetPrefs(std::unique_ptr<KeyValueStore> store) {
    if (!store) store = std::make_unique<MemoryStore>();
    // The old store leaves with the caller, so earlier Prefs() references last only as long as the
    // returned pointer.
    std::swap(store, Slot());
    return store;
}

}  // namespace engine
