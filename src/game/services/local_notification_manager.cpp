// The daily notification.
#include "game/services/local_notification_manager.h"

#include "engine/assets/asset_database.h"
#include "engine/platform/platform_services.h"
#include "game/core/kvb.h"
#include "game/services/game_services.h"

// Keeps a single pending notification in plain fields and fires it from Update by comparing clock
// times. Start picks a title and body from the catalogue; a pause copies them to the pending
// fields, due a day later, and a resume clears those. The picked text stays in place, so later
// pauses reuse it until it is set again.
TL_REGISTER_COMPONENT(LocalNotificationManager)

void LocalNotificationManager::Reflect(engine::TypeBuilder<LocalNotificationManager>& t) {
    t.Field("title", &LocalNotificationManager::title)
        .Field("body", &LocalNotificationManager::body)
        .Field("messages", &LocalNotificationManager::messages)
        .Field("pendingAt", &LocalNotificationManager::pendingAt)
        .Field("pendingTitle", &LocalNotificationManager::pendingTitle)
        .Field("pendingBody", &LocalNotificationManager::pendingBody);
}

void LocalNotificationManager::Start() {
    ClearNotification();
    SetMessages();
}

const PushNotificationProperty* LocalNotificationManager::Catalogue() {
    // Loaded on first need and then held, which keeps the returned pointer valid. A failed load
    // leaves catalogue_ null, so the next call tries again.
    if (!catalogue_ && !messages.empty())
        catalogue_ = engine::Assets().Load<PushNotificationMessages>(messages);
    return catalogue_ ? &catalogue_->pushNotificationProperty : nullptr;
}

void LocalNotificationManager::ClearNotification() {
    pendingAt = 0;
    pendingTitle.clear();
    pendingBody.clear();
    game::Services().notifier->Withdraw();
}

void LocalNotificationManager::SetMessages() {
    const PushNotificationProperty* catalogue = Catalogue();
    const int count = catalogue ? static_cast<int>(catalogue->Title().size()) : 0;
    // No titles: nothing to draw, and both texts stay empty so nothing is ever scheduled.
    if (count == 0) return;
    const int i = engine::Platform().random.Range(0, count);
    // One index serves both lists, so a title goes with its own body. If the bodies run short the
    // body is empty, and nothing gets scheduled.
    SetNotification(GetitleMessage(i), GetBodyMessage(i));
}

namespace {
std::string Entry(const std::vector<std::string>* list, int i) {
    if (!list || i < 0 || i >= static_cast<int>(list->size())) return {};
    return (*list)[static_cast<size_t>(i)];
}
}  // namespace

// Reads catalogue_ as it stands and does not load it: before Catalogue() has succeeded the answer
// is "".
std::string LocalNotificationManager::GetitleMessage(int i) const {
    return Entry(catalogue_ ? &catalogue_->pushNotificationProperty.t : nullptr, i);
}

std::string LocalNotificationManager::GetBodyMessage(int i) const {
    return Entry(catalogue_ ? &catalogue_->pushNotificationProperty.b : nullptr, i);
}

void LocalNotificationManager::SetNotification(const std::string& newTitle,
                                               const std::string& newBody) {
    title = newTitle;
    body = newBody;
}

void LocalNotificationManager::OnApplicationPause(bool pause) {
    // Done in both directions, so a repeated pause replaces the pending notification and restarts
    // its day.
    ClearNotification();
    if (!pause) {
        KVB::Log("cancel All Notifications");
        return;
    }
    KVB::Log("setOneDay Notification");
    SetOneDayNotificaiton();
}

void LocalNotificationManager::SetOneDayNotificaiton() {
    // Both texts are needed; with either one empty, pendingAt stays as it was, which is 0 after a
    // pause has cleared it.
    if (title.empty() || body.empty()) return;
    // The desktop's notification service has no channels to register.
    pendingAt = engine::Platform().clock.Now().epochSeconds + ONE_DAY_SECONDS;
    pendingTitle = title;
    pendingBody = body;
}

void LocalNotificationManager::Update() {
    if (pendingAt == 0 || engine::Platform().clock.Now().epochSeconds < pendingAt) return;
    game::Services().notifier->Show(pendingTitle, pendingBody);
    // Back to 0, so the next frames do not show it again.
    pendingAt = 0;
}
