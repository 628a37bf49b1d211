// The daily notification: a message drawn at start, scheduled a day ahead whenever the game goes
// to the background and withdrawn when it comes back.
#pragma once

#include <cstdint>
#include <string>

#include <memory>

#include "game/core/singleton_component.h"
#include "game/services/push_notification_messages.h"

class LocalNotificationManager : public SingletonComponent<LocalNotificationManager> {
    TL_COMPONENT(LocalNotificationManager)
public:
    static constexpr int32_t notificationId = 10019;  // not used by any operation
    static constexpr const char* channelIdAndroid = "com.zq.kvb.sdk.ANDROID";
    static constexpr const char* channelIdiOS = "com.zq.kvb.sdk.IOS";
    static constexpr const char* CHANNEL_NAME = "KVB Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "This channel for KVB Games";
    static constexpr int64_t ONE_DAY_SECONDS = 24 * 60 * 60;

    std::string title;
    std::string body;
    // Content path of the PushNotificationMessages catalogue; set in the scene.
    std::string messages;

    // The one scheduled notification: local-clock instant in seconds since the epoch, 0 when none.
    // The desktop has no system scheduler, so it is shown from Update when its time has come
    // while the game still runs in the background.
    int64_t pendingAt = 0;
    std::string pendingTitle;
    std::string pendingBody;

    void ClearNotification();
    void SetMessages();
    // The i-th title or body; "" past the end or for an empty entry.
    std::string GetitleMessage(int i) const;
    std::string GetBodyMessage(int i) const;
    void SetNotification(const std::string& newTitle, const std::string& newBody);
    void SetOneDayNotificaiton();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    static void Reflect(engine::TypeBuilder<LocalNotificationManager>& t);

private:
    const PushNotificationProperty* Catalogue();
    std::shared_ptr<const PushNotificationMessages> catalogue_;
};
