/*
 * Updates the flag, then the store; a bad index throws before either.
 */
#include "game/core/bool_collection.h"

#include "engine/store/prefs.h"

void BoolCollection::Set(int i, bool value) {
    arr.at(i) = value;
    engine::Prefs().SetInt(KeyOf(i), value ? 1 : 0);
}
