// Booleans and doubles on top of the preferences store, which holds only ints, floats and texts.
// A boolean is the integer 1 (true) or 0; a double is its shortest round-trip text.
#pragma once

#include <string_view>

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
};

}  // namespace Quarvel
