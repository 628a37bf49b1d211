// JSON text for generated content: short arrays and objects on one line, longer ones broken
// up one member a line, so the files read (and diff) like hand-written content.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace envgen {

using Json = nlohmann::ordered_json;

// The text of `value` with a trailing newline; the same value always gives the same text.
std::string ToJsonText(const Json& value);

}  // namespace envgen
