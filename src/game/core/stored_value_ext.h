// Booleans, doubles and date-times on top of the preferences store, which holds only ints,
// floats and texts. A boolean is the integer 1 (true) or 0; a double is its shortest round-trip
// text; a date-time is its text with the UTC offset (LocalDateTime::ToText).
#pragma once

#include <string_view>

#include "engine/platform/local_clock.h"

namespace Quarvel {

class StoredValueExt {
public:
    StoredValueExt() = delete;

    static void SetBool(std::string_view name, bool booleanValue);
    // True only when the stored integer (0 when absent) is exactly 1.
    static bool GetBool(std::string_view name);
    // The default when the key is absent; otherwise true only for a stored 1.
    static bool GetBool(std::string_view name, bool defaultValue);

    static void SetDouble(std::string_view key, double value);
    // An empty stored text reads 0; a text that is not a number reads `defaultValue` (with a
    // warning) instead of failing.
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    // Stored with its offset, so it names the same instant after a restart in another zone or on
    // the other side of a daylight-saving change.
    static void SetDateTime(std::string_view key, const engine::LocalDateTime& value);
    // The stored instant as a reading of the platform clock (its zone now). `defaultValue` when
    // the key is absent or its text empty, and (with a warning) when the text is no date-time.
    // A text without an offset, as stored before texts carried one, is read as local time.
    static engine::LocalDateTime GetDateTime(std::string_view key,
                                             const engine::LocalDateTime& defaultValue);
};

}  // namespace Quarvel
