/*
 * Turns each value into an int or a text for the preferences store and back again. Booleans use
 * the int calls, while doubles and date-times are written as text that their getters parse. Text
 * that does not parse is logged and answered with the caller's default, and the stored entry is
 * left as it was.
 */
#include "game/core/stored_value_ext.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"

namespace Quarvel {

void StoredValueExt::SetBool(std::string_view name, bool booleanValue) {
    engine::Prefs().SetInt(name, booleanValue ? 1 : 0);
}

bool StoredValueExt::GetBool(std::string_view name) { return engine::Prefs().GetInt(name, 0) == 1; }

bool StoredValueExt::GetBool(std::string_view name, bool defaultValue) {
    if (!engine::Prefs().HasKey(name)) return defaultValue;
    return engine::Prefs().GetInt(name, 0) == 1;
}

void StoredValueExt::SetDouble(std::string_view key, double value) {
    engine::Prefs().SetString(key, fmt::format("{}", value));
}

double StoredValueExt::GetDouble(std::string_view key, double defaultValue) {
    // The default is passed as text, so an absent key takes the same parsing path and comes back
    // as the same number.
    const std::string text = engine::Prefs().GetString(key, fmt::format("{}", defaultValue));
    if (text.empty()) return 0.0;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5x" parses as 1.5 but stops at the x, so it is refused.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::log::Warning("Stored value \"" + std::string(key) + "\" is not a number: " + text);
        return defaultValue;
    }
    return value;
}

void StoredValueExt::SetDateTime(std::string_view key, const engine::LocalDateTime& value) {
    engine::Prefs().SetString(key, value.ToText());
}

engine::LocalDateTime StoredValueExt::GetDateTime(std::string_view key,
                                                  const engine::LocalDateTime& defaultValue) {
    const std::string text = engine::Prefs().GetString(key);
    if (text.empty()) return defaultValue;
    if (auto value = engine::Platform().clock.FromText(text)) return *value;
    engine::log::Warning("Stored value \"" + std::string(key) + "\" is not a date-time: " + text);
    return defaultValue;
}

}  // namespace Quarvel
