// The text form of a logged value: texts as they are, booleans as True/False, numbers in their
// shortest round-trip form, date-times with their UTC offset.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/local_clock.h"

template <class T>
std::string TextForm(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, engine::LocalDateTime>) {
        return value.ToText();  // the form that is stored, so a log line names the same instant
    } else if constexpr (std::is_enum_v<T>) {
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
    } else {
        return fmt::format("{}", value);
    }
}
