// The cross-promotion feed end to end: the services controller fetching through libcurl from a
// server on 127.0.0.1 that the test starts, with the answers a real server could give.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../game/services/feed_fixture.h"
#include "engine/platform/log.h"
#include "frontend/curl_http_fetcher.h"
#include "local_http_server.h"

namespace {

using feedtest::ServicesRun;
using feedtest::THREE_APPS;
using testhttp::Reply;

// Already in the stored form, an object with an "apps" list, because it is written straight to the
// preference and not served as a reply.
const std::string CACHED = "{\"apps\":[{\"Title\":\"Cached\",\"VideoURL\":\"https://c.example/v\"}]}";

class FeedOverHttpTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the backend is installed with the test
    // environment already in place. The destructor body likewise runs before the members go,
    // taking the backend out while the server still exists.
    FeedOverHttpTest() {
        engine::Platform().SetHttpBackend(std::make_unique<frontend::CurlHttpFetcher>());
    }
    ~FeedOverHttpTest() override { engine::Platform().SetHttpBackend(nullptr); }

    // Frames, with real time passing between them, until the fetch has been dealt with.
    bool WaitForFeed(ServicesRun& run) {
        // At least five seconds in all (1000 waits of 5 ms). A logged failure also ends the wait
        // with true, so a test that needs a successful fetch must check isLoaded as well.
        for (int i = 0; i < 1000; ++i) {
            if (run.controller->isLoaded || log.Count("Cross-promotion feed") > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The controller moves on only when the world steps; sleeping alone would never let it
            // see the finished transfer.
            run.world.Step();
        }
        return false;
    }

    testenv::GameTestEnv env;
    testhttp::LocalHttpServer server;
    engine::log::Capture log;
};

TEST_F(FeedOverHttpTest, ThreeAppsAreFetchedStoredAndShownEachTwiceInARow) {
    server.Set("/feed", testhttp::Body(THREE_APPS));
    engine::Platform().random.Seed(3);
    ServicesRun run(server.Url("/feed"));
    ASSERT_TRUE(WaitForFeed(run));
    ASSERT_TRUE(run.controller->isLoaded);
    EXPECT_EQ(server.Requests().at(0), "GET /feed?pkg=p&plt=1");
    // The server sends a bare array; it is stored wrapped in an object under "apps".
    EXPECT_EQ(engine::Prefs().GetString("cpvideo"), "{\"apps\":" + THREE_APPS + "}");
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) shown.push_back(run.ShowOnce());
    // Compares showings 0 and 1, 2 and 3, 4 and 5, 6 and 7. Nothing is asked of neighbours from
    // different pairs, so the check does not depend on the order the seed gives.
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(shown[i], shown[i + 1]);
    EXPECT_EQ(run.Trailer().Playing().substr(0, 8), "https://");
}

TEST_F(FeedOverHttpTest, EmptyListIsStoredAndTheNextShowingLoadsAgainAndShowsNothing) {
    server.Set("/feed", testhttp::Body("[]"));
    engine::Prefs().SetString("cpvideo", CACHED);
    ServicesRun run(server.Url("/feed"));
    ASSERT_TRUE(WaitForFeed(run));
    // A valid but empty answer counts as a success and replaces the cached app, unlike the
    // failures below.
    EXPECT_EQ(engine::Prefs().GetString("cpvideo"), "{\"apps\":[]}");
    EXPECT_EQ(run.ShowOnce(), "");
    // The second request starts from the showing and needs further frames; the loop stops as soon
    // as it arrives, or after about a second.
    for (int i = 0; i < 200 && server.Requests().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.world.Step();
    }
    EXPECT_EQ(server.Requests().size(), 2u);
}

// Every way the fetch can fail leaves the cached feed showing, after one log line.
struct FailCase {
    const char* name;
    Reply reply;
    // A fragment of the expected log line, telling a refused fetch from an answer that arrived but
    // could not be used.
    const char* line;
};

class FeedFailureTest : public FeedOverHttpTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FeedFailureTest, CachedFeedStaysAfterOneLine) {
    const FailCase& c = GetParam();
    server.Set("/feed", c.reply);
    server.Set("/elsewhere", testhttp::Body(THREE_APPS));
    engine::Prefs().SetString("cpvideo", CACHED);
    ServicesRun run(server.Url("/feed"));
    ASSERT_TRUE(WaitForFeed(run));
    // The first count rules out a second feed message of any kind; the next one checks that the
    // single line gives the right reason.
    EXPECT_EQ(log.Count("Cross-promotion feed"), 1);
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(engine::Prefs().GetString("cpvideo"), CACHED);
    EXPECT_EQ(run.ShowOnce(), "Cached");
}

// Malformed JSON is fetched successfully and fails only in parsing, hence "ignored". The oversize
// and status 500 bodies are valid empty lists, so only the size or the status can reject them; if
// either were accepted, the cached feed would be overwritten.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedFailureTest,
    ::testing::Values(
        FailCase{"MalformedJson", testhttp::Body("[{\"Title\": \"A\""), "ignored"},
        FailCase{"BodyOf300KiB", testhttp::Body(std::string(300 * 1024, ' ') + "[]"),
                 "not fetched"},
        FailCase{"RedirectToFile", testhttp::Redirect("file:///etc/passwd"),
                 "not fetched"},
        FailCase{"ServerError", testhttp::Body("[]", 500), "not fetched"}),
    [](const auto& param) { return std::string(param.param.name); });

// The game waits ten seconds for a silent server; the backend is called here with a short limit
// so the test does not sit them out.
TEST_F(FeedOverHttpTest, ServerThatNeverAnswersFailsAtTheTimeLimit) {
    server.Set("/feed", testhttp::Silent());
    frontend::CurlHttpFetcher fetcher;
    auto transfer = std::make_shared<engine::HttpTransfer>();
    engine::HttpLimits limits;
    limits.timeoutSeconds = 0.3;
    fetcher.Fetch(server.Url("/feed"), limits, transfer);
    while (!transfer->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(transfer->Response().ok);
    // Without its first letter the word matches whether or not the message capitalises it.
    EXPECT_NE(transfer->Response().error.find("imeout"), std::string::npos)
        << transfer->Response().error;
}

TEST_F(FeedOverHttpTest, ScriptVideoUrlIsSkippedWithOneWarningAndTheTitleStillShows) {
    server.Set("/feed", testhttp::Body(
        R"json([{"Title":"J","URL":"https://j.example/","VideoURL":"javascript:alert(1)"}])json"));
    ServicesRun run(server.Url("/feed"));
    ASSERT_TRUE(WaitForFeed(run));
    // Drops the lines logged while fetching, so the count below covers the showing alone.
    log.Clear();
    EXPECT_EQ(run.ShowOnce(), "J");
    EXPECT_EQ(run.Trailer().Playing(), "");
    EXPECT_EQ(log.Count("skipped"), 1);
}

TEST_F(FeedOverHttpTest, FetchedFeedShowsAfterARestartWithTheServerDown) {
    server.Set("/feed", testhttp::Body(THREE_APPS));
    {
        // The inner scope ends the first run before the second starts; the stored preference
        // belongs to the environment outside it and carries over.
        ServicesRun run(server.Url("/feed"));
        ASSERT_TRUE(WaitForFeed(run));
    }
    // A feed line left from the first run would end the next wait at once.
    log.Clear();
    ServicesRun again("http://127.0.0.1:1/feed");  // nothing listens there
    ASSERT_TRUE(WaitForFeed(again));
    EXPECT_EQ(log.Count("not fetched"), 1);
    // Any title will do, since which of the stored apps comes first is not fixed here.
    EXPECT_NE(again.ShowOnce(), "");
}

}  // namespace
