#include "game/session/stored_range.h"

#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/store/prefs.h"

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, int32_t minValue,
                      int32_t maxValue) {
    const int32_t value = engine::Prefs().GetInt(key, defaultValue);
    if (value >= minValue && value <= maxValue) return value;
    WarnStoredValue(key, value, fmt::format("outside {}..{}", minValue, maxValue), defaultValue);
    return defaultValue;
}

void WarnStoredValue(std::string_view key, int32_t value, std::string_view why,
                     int32_t defaultValue) {
    engine::log::Warning(
        fmt::format("Stored \"{}\" is {}, {}: read as {}", key, value, why, defaultValue));
}
