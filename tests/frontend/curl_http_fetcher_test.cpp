// The libcurl backend against a server on 127.0.0.1 started by the test: what it fetches, what
// it refuses (oversize bodies, redirects to other schemes or too many of them, error statuses,
// a server that never answers), and that the answer comes back on the main loop's poll.
#include "frontend/curl_http_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "local_http_server.h"

namespace {

using testhttp::Reply;

// A short transfer limit so the silent server fails fast; everything else as the game has it.
engine::HttpLimits TestLimits() {
    engine::HttpLimits limits;
    limits.timeoutSeconds = 0.5;
    return limits;
}

engine::HttpResponse Fetch(frontend::CurlHttpFetcher& fetcher, const std::string& url,
                           const engine::HttpLimits& limits = TestLimits()) {
    auto transfer = std::make_shared<engine::HttpTransfer>();
    fetcher.Fetch(url, limits, transfer);
    // As a routine's WaitUntil polls it, once a frame.
    while (!transfer->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return transfer->Response();
}

struct FetchCase {
    const char* name;
    Reply reply;
    bool ok;
    const char* errorFragment;  // in the error text when !ok
};

class CurlFetchTest : public ::testing::TestWithParam<FetchCase> {
protected:
    testhttp::LocalHttpServer server;
    frontend::CurlHttpFetcher fetcher;
};

TEST_P(CurlFetchTest, AnswersOrRefusesAsTheLimitsSay) {
    const FetchCase& c = GetParam();
    server.Set("/feed", c.reply);
    server.Set("/ok", testhttp::Body("[]"));
    const engine::HttpResponse r = Fetch(fetcher, server.Url("/feed") + "?pkg=p&plt=1");
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
        EXPECT_EQ(r.body, c.reply.location.empty() ? c.reply.body : "[]");
    } else {
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
        // The reason never repeats the address, which carries the package name.
        EXPECT_EQ(r.error.find("pkg="), std::string::npos);
    }
}

const std::string LIMIT_BODY(256 * 1024, 'x');
const std::string OVER_BODY(300 * 1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, CurlFetchTest,
    ::testing::Values(
        FetchCase{"Feed", testhttp::Body(R"([{"Title":"A"}])"), true, ""},
        FetchCase{"BodyAtTheLimit", testhttp::Body(LIMIT_BODY), true, ""},
        FetchCase{"BodyOverTheLimit", testhttp::Body(OVER_BODY), false, "body over"},
        FetchCase{"NotFound", testhttp::Body("no", 404), false, "404"},
        FetchCase{"RedirectToFile", testhttp::Redirect("file:///etc/passwd"), false, ""},
        FetchCase{"RedirectToFtp", testhttp::Redirect("ftp://127.0.0.1/x"), false, ""},
        FetchCase{"NeverAnswers", testhttp::Silent(), false, "imeout"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CurlFetchTest, FollowsThreeRedirectsButNotAFourth) {
    server.Set("/r1", testhttp::Redirect(server.Url("/r2")));
    server.Set("/r2", testhttp::Redirect(server.Url("/r3")));
    server.Set("/r3", testhttp::Redirect(server.Url("/end")));
    server.Set("/r0", testhttp::Redirect(server.Url("/r1")));
    server.Set("/end", testhttp::Body("[1]"));
    const engine::HttpResponse three = Fetch(fetcher, server.Url("/r1"));
    EXPECT_TRUE(three.ok) << three.error;
    EXPECT_EQ(three.body, "[1]");
    const engine::HttpResponse four = Fetch(fetcher, server.Url("/r0"));
    EXPECT_FALSE(four.ok);
    EXPECT_TRUE(four.body.empty());
}

// An https address to a plain-HTTP port is a TLS failure, never a fall back to plain text.
TEST_F(CurlFetchTest, HttpsIsNeverAnsweredInPlainText) {
    server.Set("/feed", testhttp::Body("[]"));
    std::string url = server.Url("/feed");
    url.replace(0, 4, "https");
    const engine::HttpResponse r = Fetch(fetcher, url);
    EXPECT_FALSE(r.ok);
}

// Leaving with a fetch still waiting on a silent server cancels it instead of sitting out the
// game's ten seconds.
TEST(CurlHttpFetcher, DestructionCancelsAWaitingFetch) {
    testhttp::LocalHttpServer server;
    server.Set("/slow", testhttp::Silent());
    auto transfer = std::make_shared<engine::HttpTransfer>();
    {
        frontend::CurlHttpFetcher fetcher;
        fetcher.Fetch(server.Url("/slow"), engine::HttpLimits{}, transfer);
        while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(transfer->Done());
    EXPECT_FALSE(transfer->Response().ok);
}

}  // namespace
