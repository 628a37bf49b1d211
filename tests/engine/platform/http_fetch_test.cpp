// The HTTP service in front of any backend: only http and https addresses reach it, and what
// a backend finishes is read once, from the poll.
#include "engine/platform/http_fetch.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace {

// The unchecked cast relies on a default-built service holding a RecordingHttpFetcher.
TEST(HttpFetchService, RefusesEveryAddressButHttpAndHttpsBeforeTheBackend) {
    engine::HttpFetchService service;
    auto& backend = static_cast<engine::RecordingHttpFetcher&>(service.Backend());
    engine::log::Capture log;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://h/x", "",
                            "https://", "http://h/x y", "-https://h/"}) {
        // A refusal still hands back a transfer, already done and with ok false, so callers can
        // poll it like any other.
        const auto transfer = service.Get(url);
        ASSERT_TRUE(transfer->Done()) << url;
        EXPECT_FALSE(transfer->Response().ok) << url;
    }
    // An empty request list shows that the check runs ahead of the backend; the log holds one
    // refusal for each of the seven addresses.
    EXPECT_TRUE(backend.Requests().empty());
    EXPECT_EQ(log.Count("HTTP fetch refused"), 7);
    // The address itself is never logged.
    EXPECT_EQ(log.Count("passwd"), 0);
    // The scheme is matched without regard to case, and a loopback host with a port passes as
    // well.
    service.Get("HTTPS://h.example/feed?pkg=p&plt=1");
    service.Get("http://127.0.0.1:8080/x");
    EXPECT_EQ(backend.Requests().size(), 2u);
}

TEST(HttpFetchService, HeldAnswersFinishInRequestOrderAndOnlyOnce) {
    engine::HttpFetchService service;
    auto& backend = static_cast<engine::RecordingHttpFetcher&>(service.Backend());
    // With holdAnswers set, requests stay pending until Answer is called, which completes the
    // oldest one first.
    backend.holdAnswers = true;
    const auto first = service.Get("https://a.example/");
    const auto second = service.Get("https://b.example/");
    EXPECT_FALSE(first->Done());
    EXPECT_EQ(backend.Pending(), 2);
    ASSERT_TRUE(backend.Answer(engine::HttpResponse::Success(200, "1")));
    EXPECT_TRUE(first->Done());
    EXPECT_FALSE(second->Done());
    // A transfer keeps its first result: this late failure leaves the body at "1".
    first->Finish(engine::HttpResponse::Failure("late"));
    EXPECT_EQ(first->Response().body, "1");
    ASSERT_TRUE(backend.Answer(engine::HttpResponse::Success(200, "2")));
    // With nothing pending, Answer returns false.
    EXPECT_FALSE(backend.Answer({}));
    EXPECT_EQ(second->Response().body, "2");
}

}  // namespace
