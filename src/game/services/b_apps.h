// The cross-promotion feed: every game it lists, in the server's order.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/services/b_app.h"

struct B_Apps {
    std::vector<B_App> apps;

    const std::vector<B_App>& Apps() const { return apps; }

    // The stored form, {"apps": [...]}; nullopt for anything else (not JSON, no array, an entry
    // that is not an app record). Never throws.
    static std::optional<B_Apps> FromJsonText(std::string_view text);
    // The server's answer, a bare array of app records; nullopt as above.
    static std::optional<B_Apps> FromFeedBody(std::string_view body);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(B_Apps, apps)
