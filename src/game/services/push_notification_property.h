// The notification texts: titles and bodies, message i being title i with body i.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PushNotificationProperty {
    std::vector<std::string> t;  // titles
    std::vector<std::string> b;  // bodies; may be shorter than the titles

    const std::vector<std::string>& Title() const { return t; }
    const std::vector<std::string>& Body() const { return b; }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PushNotificationProperty, t, b)
