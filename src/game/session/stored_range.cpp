/*
 * Checks a stored integer against inclusive bounds and swaps a bad one for the default, without
 * writing back, so the warning returns at each read.
 */
#include "game/session/stored_range.h"

#include <fmt/format.h>

#include <limits>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/prefs.h"

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, int32_t minValue,
                      int32_t maxValue) {
    const int32_t value = engine::Prefs().GetInt(key, defaultValue);
    // An absent key's default is checked too, so keep it within the bounds.
    if (value >= minValue && value <= maxValue) return value;
    // With INT32_MAX as maximum only the minimum can fail: minimum 1 and stored 0 give "below 1".
    const std::string why = maxValue == std::numeric_limits<int32_t>::max()
                                ? fmt::format("below {}", minValue)
                                : fmt::format("outside {}..{}", minValue, maxValue);
    WarnStoredValue(key, value, why, defaultValue);
    return defaultValue;
}

void WarnStoredValue(std::string_view key, int32_t value, std::string_view why,
                     int32_t defaultValue) {
    engine::log::Warning(
        fmt::format("Stored \"{}\" is {}, {}: read as {}", key, value, why, defaultValue));
}
