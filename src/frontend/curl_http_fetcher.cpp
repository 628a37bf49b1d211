// libcurl behind the engine's HTTP service.
#include "frontend/curl_http_fetcher.h"

#include <cmath>
#include <mutex>

#include "frontend/curl_library.h"

namespace frontend {
namespace {

// Runs each HTTP fetch as one blocking libcurl transfer on its own thread. Fetch joins the workers
// that are done, then starts a thread that passes the response of CurlGet to the caller's
// transfer. While curl runs, it calls WriteBody and Progress, which share a Sink on CurlGet's
// stack: one gathers the body up to the limit, the other watches the cancel flag. The destructor
// raises that flag for all workers at once and then joins them.
struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // With a limit of 100 and 90 bytes held, a chunk of 10 still fits and one of 11 ends the
    // transfer. This also covers bodies whose length the server did not announce.
    if (sink->body.size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // curl fails the transfer with a write error
    }
    sink->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl abort, which CurlGet reports as an error.
    return static_cast<Sink*>(user)->cancel->load() ? 1 : 0;
}

}  // namespace

engine::HttpResponse CurlGet(const std::string& url, const engine::HttpLimits& limits,
                             const std::atomic<bool>& cancel) {
    engine::HttpResponse response;
    std::string why;
    const CurlLibrary* lib = OpenCurl(why);
    if (!lib) {
        response.error = why;
        return response;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Sink sink;
    sink.maxBytes = limits.maxBodyBytes;
    sink.cancel = &cancel;
    // Rounding up keeps a tiny positive limit from becoming 0, which curl takes as no time limit:
    // 0.0004 s gives 1 ms. Zero, negative, infinite and NaN limits give ten seconds.
    const long timeoutMs = std::isfinite(limits.timeoutSeconds) && limits.timeoutSeconds > 0.0
                               ? static_cast<long>(std::ceil(limits.timeoutSeconds * 1000.0))
                               : 10000L;
    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    // The defaults already verify; said here so no later edit loses it quietly.
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Worker threads: no signals for name resolution timeouts.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    // Without this, curl never calls Progress and a cancel would go unnoticed.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &sink);
    lib->easySetopt(curl, CURLOPT_USERAGENT, "Tideline");

    const CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib->easyCleanup(curl);

    // Tested first, because a body refused by WriteBody also comes back as a write error, whose
    // text would hide the real reason.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "body over " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // curl's own text names the fault (timeout, certificate, protocol) without the address.
        response.error = lib->easyStrerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(sink.body);
    }
    return response;
}

CurlHttpFetcher::CurlHttpFetcher() = default;

CurlHttpFetcher::~CurlHttpFetcher() {
    cancelled_ = true;
    std::vector<Worker> workers;
    {
        // The list is swapped out under the lock, so the joins run without holding it.
        std::lock_guard<std::mutex> guard(mutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) w.thread.join();
}

void CurlHttpFetcher::JoinFinished() {
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->transfer->Done()) {
            // Destroying a joinable std::thread terminates the process, so the join precedes the
            // erase.
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlHttpFetcher::Fetch(const std::string& url, const engine::HttpLimits& limits,
                            std::shared_ptr<engine::HttpTransfer> transfer) {
    // Must come before the lock below, since JoinFinished takes the same non-recursive mutex.
    JoinFinished();
    std::lock_guard<std::mutex> guard(mutex_);
    // The lambda owns copies of its arguments, but reads cancelled_ through this, which stays
    // valid because the destructor joins.
    workers_.push_back({std::thread([this, url, limits, transfer] {
                            transfer->Finish(CurlGet(url, limits, cancelled_));
                        }),
                        transfer});
}

}  // namespace frontend
