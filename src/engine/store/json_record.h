// Plain records to and from JSON text (for saving them as one text value), over nlohmann-json.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace engine {

// A record type opts in with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Type, field...) (every field
// required on reading) or NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT (missing fields keep
// the default-constructed record's values, so older saves still read).
template <class T>
std::string ToJsonText(const T& record, bool pretty = false) {
    const nlohmann::json json = record;
    // Invalid UTF-8 in a text field becomes U+FFFD instead of throwing.
    return json.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The record, or nullopt (with one warning naming the problem) when `text` is not JSON or does
// not fit T. Never throws.
template <class T>
std::optional<T> FromJsonText(std::string_view text) {
    try {
        return nlohmann::json::parse(text).get<T>();
    } catch (const std::exception& e) {
        log::Warning(std::string("cannot read JSON record: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
