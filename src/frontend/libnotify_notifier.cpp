// libnotify behind the game's notifier.
#include "frontend/libnotify_notifier.h"

#include <libnotify/notify.h>

#include "engine/platform/log.h"

namespace frontend {

LibnotifyNotifier::LibnotifyNotifier(std::string appName)
    : appName_(std::move(appName)), thread_([this] { Run(); }) {}

LibnotifyNotifier::~LibnotifyNotifier() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LibnotifyNotifier::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void LibnotifyNotifier::Show(const std::string& title, const std::string& body) {
    Post([this, title, body] {
        if (!ready_ && !failed_) ready_ = notify_init(appName_.c_str());
        if (!ready_) {
            if (!failed_) engine::log::Warning("No desktop notification service; none is shown");
            failed_ = true;
            return;
        }
        if (shown_) {
            notify_notification_close(static_cast<NotifyNotification*>(shown_), nullptr);
            g_object_unref(shown_);
            shown_ = nullptr;
        }
        NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
        notify_notification_set_urgency(n, NOTIFY_URGENCY_NORMAL);
        GError* error = nullptr;
        if (!notify_notification_show(n, &error)) {
            if (!failed_) engine::log::Warning("The desktop notification could not be shown");
            failed_ = true;
            if (error) g_error_free(error);
            g_object_unref(n);
            return;
        }
        shown_ = n;
    });
}

void LibnotifyNotifier::Withdraw() {
    Post([this] {
        if (!shown_) return;
        notify_notification_close(static_cast<NotifyNotification*>(shown_), nullptr);
        g_object_unref(shown_);
        shown_ = nullptr;
    });
}

void LibnotifyNotifier::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty() && stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
    lock.unlock();
    if (shown_) g_object_unref(shown_);
    if (ready_) notify_uninit();
}

}  // namespace frontend
