// The notification message catalogue, a content asset of kind "PushNotificationMessages":
// {"kind": "PushNotificationMessages", "pushNotificationProperty": {"t": [...], "b": [...]}}.
#pragma once

#include "engine/assets/asset.h"
#include "game/services/push_notification_property.h"

class PushNotificationMessages : public engine::Asset {
public:
    static constexpr const char* KIND = "PushNotificationMessages";
    PushNotificationMessages() : engine::Asset(KIND) {}

    PushNotificationProperty pushNotificationProperty;
};
