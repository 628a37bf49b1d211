// HTTP GET for the game: the limits every fetch runs under, the backend interface, a recorder
// that stands in for the network, and the service that checks addresses before any backend.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a fetch may cost. The defaults are the game's; tests shorten the timeout.
struct HttpLimits {
    double timeoutSeconds = 10.0;        // the whole transfer, redirects included
    std::size_t maxBodyBytes = 256 * 1024;  // a longer body fails the fetch (never truncated)
    int maxRedirects = 3;                // each to http or https only
};

// The outcome. `ok` only for a complete body with a 2xx status; `error` is a short reason for
// the log that never repeats the address (it may carry identifiers).
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;

    static HttpResponse Success(long status, std::string body) {
        return {true, status, std::move(body), {}};
    }
    static HttpResponse Failure(std::string error, long status = 0) {
        return {false, status, {}, std::move(error)};
    }
};

// One fetch in flight. A backend finishes it once, from any thread; the main loop polls Done()
// (a routine's WaitUntil does), so the answer is always read on the main loop.
class HttpTransfer {
public:
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Valid once Done().
    const HttpResponse& Response() const { return response_; }
    // The first call wins; later ones are ignored.
    void Finish(HttpResponse response);

private:
    std::atomic<bool> finishing_{false};
    std::atomic<bool> done_{false};
    HttpResponse response_;
};

// Runs fetches off the main loop. Backends receive only addresses that passed IsOpenableUrl.
class HttpFetcher {
public:
    virtual ~HttpFetcher() = default;
    virtual void Fetch(const std::string& url, const HttpLimits& limits,
                       std::shared_ptr<HttpTransfer> transfer) = 0;
};

// Keeps every request. By default it answers each at once with a failure ("no network"), as a
// machine without a network would, so a headless run never waits on it; a test that holds the
// answers replies with Answer().
class RecordingHttpFetcher final : public HttpFetcher {
public:
    struct Request {
        std::string url;
        HttpLimits limits;
        std::shared_ptr<HttpTransfer> transfer;
    };
    void Fetch(const std::string& url, const HttpLimits& limits,
               std::shared_ptr<HttpTransfer> transfer) override;

    bool holdAnswers = false;
    const std::vector<Request>& Requests() const { return requests_; }
    // Finishes the oldest request not yet answered; false when none is waiting.
    bool Answer(HttpResponse response);
    int Pending() const;

private:
    std::vector<Request> requests_;
};

// What the game calls. A refused address (not http/https, see IsOpenableUrl) gives a transfer
// that is already done with an error, after one warning that does not repeat the address.
class HttpFetchService {
public:
    HttpFetchService();
    // A null backend puts a fresh RecordingHttpFetcher in place.
    void SetBackend(std::unique_ptr<HttpFetcher> backend);
    HttpFetcher& Backend() { return *backend_; }

    std::shared_ptr<HttpTransfer> Get(std::string_view url, const HttpLimits& limits = {});

private:
    std::unique_ptr<HttpFetcher> backend_;
};

}  // namespace engine
