// Reading the message catalogue; the kind is registered with the process's asset database when
// the game's code is loaded, so content checks and the scene find it like any other asset.
#include "game/services/push_notification_messages.h"

#include <exception>
#include <memory>

#include "engine/assets/asset_database.h"

namespace {

std::shared_ptr<const engine::Asset> Parse(const engine::Json& json, std::string& error) {
    const auto property = json.find("pushNotificationProperty");
    if (property == json.end() || !property->is_object()) {
        error = "/pushNotificationProperty: expected an object";
        return nullptr;
    }
    for (const char* key : {"t", "b"}) {
        const auto list = property->find(key);
        if (list == property->end()) continue;
        if (!list->is_array()) {
            error = std::string("/pushNotificationProperty/") + key + ": expected a list of texts";
            return nullptr;
        }
        for (const auto& entry : *list)
            if (!entry.is_string()) {
                error = std::string("/pushNotificationProperty/") + key + ": expected texts";
                return nullptr;
            }
    }
    auto messages = std::make_shared<PushNotificationMessages>();
    messages->pushNotificationProperty = property->get<PushNotificationProperty>();
    return messages;
}

[[maybe_unused]] const bool registered = [] {
    engine::Assets().RegisterJsonKind(PushNotificationMessages::KIND, &Parse);
    return true;
}();

}  // namespace
