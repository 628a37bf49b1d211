// The HTTP service's address check and the recording backend.
#include "engine/platform/http_fetch.h"

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace engine {

void HttpTransfer::Finish(HttpResponse response) {
    // The first call wins: the exchange lets one caller through to write response_, and later
    // responses are dropped.
    if (finishing_.exchange(true)) return;
    response_ = std::move(response);
    // Stored after response_ is written, so a thread that sees done_ through an acquire load also
    // sees the whole response.
    done_.store(true, std::memory_order_release);
}

void RecordingHttpFetcher::Fetch(const std::string& url, const HttpLimits& limits,
                                 std::shared_ptr<HttpTransfer> transfer) {
    requests_.push_back({url, limits, transfer});
    if (!holdAnswers) transfer->Finish(HttpResponse::Failure("no network"));
}

bool RecordingHttpFetcher::Answer(HttpResponse response) {
    // Requests are answered in order of arrival, skipping those already done; when none is open,
    // the response goes unused.
    for (Request& r : requests_)
        if (!r.transfer->Done()) {
            r.transfer->Finish(std::move(response));
            return true;
        }
    return false;
}

int RecordingHttpFetcher::Pending() const {
    int n = 0;
    for (const Request& r : requests_) n += r.transfer->Done() ? 0 : 1;
    return n;
}

HttpFetchService::HttpFetchService() : backend_(std::make_unique<RecordingHttpFetcher>()) {}

void HttpFetchService::SetBackend(std::unique_ptr<HttpFetcher> backend) {
    // Null brings back the recording backend, so Get can call backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingHttpFetcher>();
}

std::shared_ptr<HttpTransfer> HttpFetchService::Get(std::string_view url,
                                                    const HttpLimits& limits) {
    auto transfer = std::make_shared<HttpTransfer>();
    // A refused address never reaches the backend, yet the caller still gets a finished transfer
    // rather than null, so a refusal is handled like other failures.
    if (!IsOpenableUrl(url)) {
        log::Warning("HTTP fetch refused: only http and https addresses are fetched");
        transfer->Finish(HttpResponse::Failure("refused address"));
        return transfer;
    }
    backend_->Fetch(std::string(url), limits, transfer);
    return transfer;
}

}  // namespace engine
