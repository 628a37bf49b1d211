// Reading the feed's two forms without exceptions escaping.
#include "game/services/b_apps.h"

#include <exception>

namespace {

// Both entry points parse the text without exceptions and pass the array here, where one bad entry
// rejects the whole list, so callers get every record or nullopt; an empty array gives an empty
// list.
std::optional<B_Apps> FromArray(const nlohmann::json& array) {
    if (!array.is_array()) return std::nullopt;
    try {
        B_Apps result;
        for (const nlohmann::json& entry : array) {
            if (!entry.is_object()) return std::nullopt;
            result.apps.push_back(entry.get<B_App>());
        }
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<B_Apps> B_Apps::FromJsonText(std::string_view text) {
    // With exceptions turned off, a parse error yields a discarded value, which then fails the
    // is_object test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("apps")) return std::nullopt;
    return FromArray(json["apps"]);
}

std::optional<B_Apps> B_Apps::FromFeedBody(std::string_view body) {
    return FromArray(nlohmann::json::parse(body, nullptr, false));
}
