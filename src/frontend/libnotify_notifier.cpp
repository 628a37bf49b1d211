// libnotify behind the game's notifier, opened by the first notification: most runs show none,
// and the library brings the image loaders and GIO along.
#include "frontend/libnotify_notifier.h"

#include <libnotify/notify.h>

#include "engine/platform/log.h"
#include "frontend/runtime_library.h"

namespace frontend {

// Shows at most one desktop notification at a time by moving the work off the calling thread. Show
// and Withdraw wrap their work in a job, Post queues it under the mutex, and Run takes jobs in
// order and calls libnotify with the lock released. The function table, the current notification
// and the ready and failed flags are used by the worker's jobs and its shutdown, so they need no
// lock.
struct LibnotifyNotifier::Library {
    gboolean (*init)(const char*) = nullptr;
    void (*uninit)() = nullptr;
    NotifyNotification* (*create)(const char*, const char*, const char*) = nullptr;
    void (*setUrgency)(NotifyNotification*, NotifyUrgency) = nullptr;
    gboolean (*show)(NotifyNotification*, GError**) = nullptr;
    gboolean (*close)(NotifyNotification*, GError**) = nullptr;
    void (*unref)(gpointer) = nullptr;
    void (*freeError)(GError*) = nullptr;

    // Null when the library or one of its calls is missing.
    static std::unique_ptr<Library> Open() {
        std::string why;
        const std::optional<RuntimeLibrary> notify = RuntimeLibrary::Open("libnotify.so.4", why);
        auto l = std::make_unique<Library>();
        // The chain stops at the first name that cannot be found, so the caller gets a table with
        // every pointer filled or null.
        const bool found = notify && notify->Find("notify_init", l->init) &&
                           notify->Find("notify_uninit", l->uninit) &&
                           notify->Find("notify_notification_new", l->create) &&
                           notify->Find("notify_notification_set_urgency", l->setUrgency) &&
                           notify->Find("notify_notification_show", l->show) &&
                           notify->Find("notify_notification_close", l->close) &&
                           notify->Find("g_object_unref", l->unref) &&
                           notify->Find("g_error_free", l->freeError);
        return found ? std::move(l) : nullptr;
    }
};

// thread_ is the last member declared, so the mutex, queue and flags that Run reads exist before
// the thread starts.
LibnotifyNotifier::LibnotifyNotifier(std::string appName)
    : appName_(std::move(appName)), thread_([this] { Run(); }) {}

// Jobs already queued still run before join returns, so a slow notification service can delay
// destruction.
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
        if (!ready_ && !failed_) {
            lib_ = Library::Open();
            // If opening or init fails, ready_ stays false and failed_ makes later calls return
            // without trying again.
            ready_ = lib_ && lib_->init(appName_.c_str());
        }
        if (!ready_) {
            if (!failed_) engine::log::Warning("No desktop notification service; none is shown");
            failed_ = true;
            return;
        }
        if (shown_) {
            lib_->close(static_cast<NotifyNotification*>(shown_), nullptr);
            lib_->unref(shown_);
            shown_ = nullptr;
        }
        NotifyNotification* n = lib_->create(title.c_str(), body.c_str(), nullptr);
        lib_->setUrgency(n, NOTIFY_URGENCY_NORMAL);
        GError* error = nullptr;
        // A failure here leaves ready_ set, so the next Show tries again; failed_ only keeps the
        // warning from repeating.
        if (!lib_->show(n, &error)) {
            if (!failed_) engine::log::Warning("The desktop notification could not be shown");
            failed_ = true;
            if (error) lib_->freeError(error);
            lib_->unref(n);
            return;
        }
        shown_ = n;
    });
}

void LibnotifyNotifier::Withdraw() {
    Post([this] {
        if (!shown_) return;
        lib_->close(static_cast<NotifyNotification*>(shown_), nullptr);
        lib_->unref(shown_);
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
        // The job runs unlocked so that Post never waits for a call into the notification service.
        lock.unlock();
        job();
        lock.lock();
    }
    lock.unlock();
    // The last notification is released but not closed, so exiting does not itself withdraw it.
    if (shown_) lib_->unref(shown_);
    if (ready_) lib_->uninit();
}

}  // namespace frontend
