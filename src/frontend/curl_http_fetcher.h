// The desktop's HTTP backend: libcurl on a worker thread per fetch, under the game's limits.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http_fetch.h"

namespace frontend {

// http and https only, redirects only to those and at most limits.maxRedirects, certificates
// and host names verified against the system store, the whole transfer under
// limits.timeoutSeconds, a body over limits.maxBodyBytes refused. Destruction cancels what is
// still running (each fetch notices within a fraction of a second) and joins the threads.
class CurlHttpFetcher final : public engine::HttpFetcher {
public:
    CurlHttpFetcher();
    ~CurlHttpFetcher() override;
    CurlHttpFetcher(const CurlHttpFetcher&) = delete;
    CurlHttpFetcher& operator=(const CurlHttpFetcher&) = delete;

    void Fetch(const std::string& url, const engine::HttpLimits& limits,
               std::shared_ptr<engine::HttpTransfer> transfer) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<engine::HttpTransfer> transfer;
    };
    void JoinFinished();

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

// One fetch, on the calling thread; what a worker runs. `cancel` is polled while it runs.
engine::HttpResponse CurlGet(const std::string& url, const engine::HttpLimits& limits,
                             const std::atomic<bool>& cancel);

}  // namespace frontend
