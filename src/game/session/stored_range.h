// Stored integers that index a table: a value outside its range (a garbled or foreign store)
// reads as the default, with one warning, instead of indexing past the table later.
#pragma once

#include <cstdint>
#include <string_view>

// The integer under `key`: `defaultValue` when absent, stored as another type, or outside
// [minValue, maxValue] (the last with a warning line naming the key).
int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, int32_t minValue,
                      int32_t maxValue);

// Writes the warning ReadStoredInt writes, for a stored value the caller rejected on its own
// grounds (a skin that is not owned, say).
void WarnStoredValue(std::string_view key, int32_t value, std::string_view why,
                     int32_t defaultValue);
