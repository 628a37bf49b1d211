// The desktop's notifier: the freedesktop notification service through libnotify (opened by the
// first notification), called on a worker thread so a slow or missing service never holds up a
// frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/services/notifier.h"

namespace frontend {

// Failures (no session bus, no notification service) are one log line for the whole run.
class LibnotifyNotifier final : public game::Notifier {
public:
    explicit LibnotifyNotifier(std::string appName = "Tideline");
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    void Show(const std::string& title, const std::string& body) override;
    void Withdraw() override;

private:
    void Post(std::function<void()> job);
    void Run();

    std::string appName_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Worker thread only.
    struct Library;
    std::unique_ptr<Library> lib_;  // opened by the first Show
    void* shown_ = nullptr;         // the NotifyNotification on screen
    bool ready_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace frontend
