// The services controller: the feed request address, the feed's answers and their cache, the
// trailer choice on menu openings, URL checks, reports and achievements.
#include "game/services/sdk_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "feed_fixture.h"
#include "game/services/state_file.h"

namespace {

using feedtest::ServicesRun;
using feedtest::THREE_APPS;

// Drives SDKController over a recording network, trailer player, URL opener and event sink, and
// judges it by what they recorded, by the log and by the store. In the feed tests a request goes
// out while ServicesRun is built, AnswerFeed supplies its body and steps the world, and ShowOnce
// tells which title a menu opening shows. A cached feed is put under "cpvideo" before ServicesRun
// is built, as a restart would find it. The ReportsTest cases follow events, sign-in and the files
// that keep state between runs.
class FeedTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so env is already in place when Http() is called.
    // Held answers let a test decide when, and with what, a request ends.
    FeedTest() { Http().holdAnswers = true; }
    static engine::RecordingHttpFetcher& Http() {
        return static_cast<engine::RecordingHttpFetcher&>(engine::Platform().http.Backend());
    }
    // ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper only,
    // and the calling test goes on.
    static void AnswerFeed(engine::World& world, const std::string& body) {
        ASSERT_TRUE(Http().Answer(engine::HttpResponse::Success(200, body)));
        world.Step();  // the routine reads the answer on the next frame
    }
    testenv::GameTestEnv env;
    engine::log::Capture log;
};

TEST_F(FeedTest, RequestAddressIsTheFeedWithPackageAndPlatform) {
    ServicesRun run("https://feed.example/crosspromotion/serve_ads_video.php");
    ASSERT_EQ(Http().Requests().size(), 1u);
    // ServicesRun sets the package to "p", which gives pkg=p; both parameters are appended to the
    // address the controller was given.
    EXPECT_EQ(Http().Requests()[0].url,
              "https://feed.example/crosspromotion/serve_ads_video.php?pkg=p&plt=1");
    // The game's limits travel with it.
    EXPECT_EQ(Http().Requests()[0].limits.timeoutSeconds, 10.0);
    EXPECT_EQ(Http().Requests()[0].limits.maxBodyBytes, 256u * 1024u);
    EXPECT_EQ(Http().Requests()[0].limits.maxRedirects, 3);
}

TEST_F(FeedTest, NoAddressNoRequestAndTheCommandLineAddressWins) {
    {
        ServicesRun run("");
        run.ShowOnce();
        EXPECT_TRUE(Http().Requests().empty());
    }
    // The address in Services() wins over the controller's own urlAds, and the package and
    // platform are appended to it in the same way.
    game::Services().feedUrl = "http://127.0.0.1:9/other";
    ServicesRun run("https://feed.example/x");
    ASSERT_EQ(Http().Requests().size(), 1u);
    EXPECT_EQ(Http().Requests()[0].url, "http://127.0.0.1:9/other?pkg=p&plt=1");
}

TEST_F(FeedTest, FirstRunWithoutNetworkStartsALoadAndShowsNothing) {
    Http().holdAnswers = false;  // every request fails at once
    ServicesRun run;
    EXPECT_EQ(run.ShowOnce(), "");
    EXPECT_FALSE(run.controller->cpApps.has_value());
    // The first request has already failed when the menu opens, so the showing is free to start
    // another. With a held answer the count would stay at 1.
    EXPECT_EQ(Http().Requests().size(), 2u);  // at creation, and by the showing
    EXPECT_TRUE(run.Trailer().Playing().empty());
    EXPECT_EQ(log.Count("Cross-promotion feed not fetched"), 2);
}

TEST_F(FeedTest, FetchedFeedIsStoredAndSurvivesARestartWithTheServerDown) {
    {
        ServicesRun run;
        AnswerFeed(run.world, THREE_APPS);
        EXPECT_TRUE(run.controller->isLoaded);
        // The answer is stored as the text that came, line breaks included, wrapped in an "apps"
        // object; it is not parsed and written out anew.
        EXPECT_EQ(engine::Prefs().GetString("cpvideo"), "{\"apps\":" + THREE_APPS + "}");
    }
    Http().holdAnswers = false;
    ServicesRun again;
    // isLoaded tells of a fetch answered in this run, so it stays false here although cpApps was
    // filled from the store.
    EXPECT_FALSE(again.controller->isLoaded);
    ASSERT_TRUE(again.controller->cpApps.has_value());
    EXPECT_EQ(again.controller->cpApps->Apps().size(), 3u);
    EXPECT_NE(again.ShowOnce(), "");
    EXPECT_FALSE(again.Trailer().Playing().empty());
}

// Each pick shows twice: openings 1 and 2 agree, 3 and 4 agree, and so on, and with the seed
// fixed the sequence repeats run after run.
TEST_F(FeedTest, CachedFeedShowsEachPickTwiceInARow) {
    engine::Prefs().SetString("cpvideo", "{\"apps\":" + THREE_APPS + "}");
    std::vector<std::string> first;
    for (int pass = 0; pass < 2; ++pass) {
        // Seeded before the run is built, so both passes make the same draws from the start and
        // the two title lists can be compared whole.
        engine::Platform().random.Seed(11);
        ServicesRun run;
        std::vector<std::string> shown;
        for (int i = 0; i < 12; ++i) shown.push_back(run.ShowOnce());
        for (int i = 0; i < 12; i += 2) {
            EXPECT_NE(shown[i], "");
            EXPECT_EQ(shown[i], shown[i + 1]) << "opening " << i;
        }
        // roll goes up by one with each opening, so 12 openings leave 12, which is six picks of
        // two showings.
        EXPECT_EQ(run.controller->roll, 12);
        // More than one game turns up in six picks of three.
        EXPECT_NE(std::count(shown.begin(), shown.end(), shown[0]), 12);
        if (pass == 0) first = shown;
        else EXPECT_EQ(shown, first);
    }
}

TEST_F(FeedTest, EmptyAnswerIsStoredAndTheNextShowingLoadsAgainAndShowsNothing) {
    engine::Prefs().SetString("cpvideo", "{\"apps\":" + THREE_APPS + "}");
    ServicesRun run;
    AnswerFeed(run.world, "[]");
    EXPECT_EQ(engine::Prefs().GetString("cpvideo"), "{\"apps\":[]}");
    // Taken after the answer, so the request made at creation is in the count and the one added
    // below can only come from the showing.
    const size_t before = Http().Requests().size();
    EXPECT_EQ(run.ShowOnce(), "");
    EXPECT_EQ(Http().Requests().size(), before + 1);
}

// What the server may send that is not a feed leaves the cached one in use, with one line.
TEST_F(FeedTest, AnswerThatIsNoFeedKeepsTheCachedOne) {
    // In turn: broken JSON, an object instead of a list, entries that are no objects, a title that
    // is no text, and a valid empty list with more text after it. The last must be refused as a
    // whole, not read up to its first bracket.
    for (const char* body : {"{not json", "{\"apps\":[]}", "[1, 2]", "[{\"Title\": 5}]",
                             "[], \"x\": ["}) {
        engine::Prefs().SetString("cpvideo", "{\"apps\":" + THREE_APPS + "}");
        // A fresh network per run: the last run's showing left a request waiting.
        engine::Platform().SetHttpBackend(nullptr);
        // The new backend needs the flag again, and before ServicesRun, whose request would
        // otherwise fail before AnswerFeed can answer it.
        Http().holdAnswers = true;
        ServicesRun run;
        log.Clear();
        AnswerFeed(run.world, body);
        EXPECT_EQ(engine::Prefs().GetString("cpvideo"), "{\"apps\":" + THREE_APPS + "}") << body;
        EXPECT_FALSE(run.controller->isLoaded) << body;
        EXPECT_EQ(log.Count("Cross-promotion feed ignored"), 1) << body;
        EXPECT_NE(run.ShowOnce(), "") << body;
    }
}

TEST_F(FeedTest, UnreadableStoredFeedLeavesTheFeedUnknown) {
    // The stored text lacks its closing brace, so it does not parse. cpApps then stays without a
    // value, which differs from a known feed with no apps.
    engine::Prefs().SetString("cpvideo", "{\"apps\": 7");
    ServicesRun run;
    EXPECT_FALSE(run.controller->cpApps.has_value());
    EXPECT_EQ(run.ShowOnce(), "");
}

// One load at a time: menu openings while the fetch waits do not pile up requests.
TEST_F(FeedTest, ShowingsWhileAFetchWaitsShareIt) {
    ServicesRun run;
    for (int i = 0; i < 5; ++i) run.ShowOnce();
    // The one request is from creation; the five showings find it still waiting and add none.
    EXPECT_EQ(Http().Requests().size(), 1u);
    AnswerFeed(run.world, THREE_APPS);
    EXPECT_NE(run.ShowOnce(), "");
}

// One row of the table: plays and opens tell whether the video starts and whether a click opens
// the page, and warnings counts the log lines for refused addresses.
struct UrlCase {
    const char* name;
    const char* video;
    const char* page;
    bool plays;
    bool opens;
    int warnings;
};

class FeedUrlTest : public FeedTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(FeedUrlTest, OnlyHttpAndHttpsFeedUrlsAreUsed) {
    const UrlCase& c = GetParam();
    // With a single app the draw has one possible result, so the title is known. Platform, Package
    // and Description are left out, and the entry is still accepted.
    const nlohmann::json app = {{"Title", "T"}, {"URL", c.page}, {"VideoURL", c.video}};
    engine::Prefs().SetString("cpvideo", nlohmann::json{{"apps", {app}}}.dump());
    ServicesRun run;
    // Cleared after the start and counted before the click, so the warnings are those of the
    // showing alone. The FilePage row expects 1 here, which means the page address is checked when
    // the panel is shown, not first when it is clicked.
    log.Clear();
    // A refused address does not hide the panel: the title shows in every row, even with both
    // addresses empty.
    EXPECT_EQ(run.ShowOnce(), "T");
    EXPECT_EQ(run.Trailer().Playing(), c.plays ? c.video : "");
    EXPECT_EQ(log.Count("skipped: only http and https"), c.warnings);
    run.panel->Clicked();
    auto& opener = static_cast<engine::RecordingUrlOpener&>(engine::Platform().urlOpener.Backend());
    EXPECT_EQ(opener.Urls().size(), c.opens ? 1u : 0u);
}

// An empty address counts as absent and not as refused, so EmptyBoth expects no warning. The last
// argument names the cases by their first field; GoogleTest wants such names unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedUrlTest,
    ::testing::Values(
        UrlCase{"Https", "https://v.example/t.mp4", "https://p.example/", true, true, 0},
        UrlCase{"Http", "http://v.example/t.mp4", "http://p.example/", true, true, 0},
        UrlCase{"JavascriptVideo", "javascript:alert(1)", "https://p.example/", false, true, 1},
        UrlCase{"FileVideo", "file:///etc/passwd", "https://p.example/", false, true, 1},
        UrlCase{"FilePage", "https://v.example/t.mp4", "file:///home", true, false, 1},
        UrlCase{"EmptyBoth", "", "", false, false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FeedTest, TrailerFollowsTheSoundSwitchAndStopsWhenHidden) {
    engine::Prefs().SetString("cpvideo", "{\"apps\":" + THREE_APPS + "}");
    // The key reads the other way round from its name: 0 gives a muted trailer and 1 an audible
    // one.
    engine::Prefs().SetInt("MuteSFX", 0);  // sound off
    ServicesRun run;
    run.ShowOnce();
    ASSERT_FALSE(run.Trailer().Calls().empty());
    EXPECT_EQ(run.Trailer().Calls().back().what, "play");
    EXPECT_TRUE(run.Trailer().Calls().back().muted);
    engine::Prefs().SetInt("MuteSFX", 1);
    // The change in the store reaches the trailer with the next frame, as a "mute" call that
    // carries the new state, here false; the trailer is not started again.
    run.world.Step();
    EXPECT_EQ(run.Trailer().Calls().back().what, "mute");
    EXPECT_FALSE(run.Trailer().Calls().back().muted);
    run.controller->HideCPVideo();
    EXPECT_EQ(run.Trailer().Playing(), "");
    EXPECT_FALSE(run.panel->gameObject->ActiveSelf());
}

// ---- Reports and achievements ----------------------------------------------------------------

class ReportsTest : public ::testing::Test {
protected:
    static game::RecordingEventSink& Events() {
        return static_cast<game::RecordingEventSink&>(*game::Services().events);
    }
    testenv::GameTestEnv env;
};

TEST_F(ReportsTest, StartReportsTheServicesAndAppEventsCarryOneParameter) {
    // The clock is fixed so that the time in the expected line below is known.
    engine::Platform().clock.SetNow(*engine::ParseDateTime("2026-12-24T08:00:00"));
    ServicesRun run("");
    std::vector<std::string> names;
    for (const auto& e : Events().Events()) names.push_back(e.service + "/" + e.name);
    // The order counts as well: social, then analytics, then attribution, with the install ahead
    // of the launch.
    EXPECT_EQ(names, (std::vector<std::string>{"social/Init", "social/ActivateApp",
                                               "analytics/Initialize", "attribution/install",
                                               "attribution/launch"}));
    // Drops the five start reports, so the indexes below count from the first app event.
    Events().Clear();
    // 3.5 is exact in a float and prints as 3.5; a value such as 0.1f would come out with more
    // digits once widened to a double.
    run.controller->SendAppEvent("ShowTutorial", "TimeIdle", 3.5f);
    run.controller->SendAppEvent("GameStart", "Stage", 7);
    run.controller->SendAppEvent("Sound", "Sound", true);
    ASSERT_EQ(Events().Events().size(), 3u);
    EXPECT_EQ(game::EventLine(Events().Events()[0]),
              R"({"time":"2026-12-24T08:00:00+00:00","service":"social","name":"ShowTutorial",)"
              R"("parameters":{"TimeIdle":3.5}})");
    EXPECT_EQ(Events().Events()[1].parameters, (nlohmann::json{{"Stage", 7}}));
    EXPECT_EQ(Events().Events()[2].parameters, (nlohmann::json{{"Sound", true}}));
    // No key or identifier the scene sets reaches a report.
    run.controller->ATTRIBUTION_SDK_KEY = "secret-key";
    for (const auto& e : Events().Events()) EXPECT_EQ(e.parameters.dump().find("secret"), std::string::npos);
}

// Events of one parameter are put together in records kept per parameter name: however they
// interleave, each event carries its own value and nothing of the others.
TEST_F(ReportsTest, InterleavedAppEventsEachCarryTheirOwnParameter) {
    ServicesRun run("");
    Events().Clear();
    // Tap comes back with a repeated text, a new text and a number, and other names in between, so
    // a value left over from an earlier event of that name would show.
    const std::vector<std::pair<std::string, nlohmann::json>> sent = {
        {"Tap", "Green"}, {"Stage", 7}, {"Tap", "Yellow"}, {"TimeIdle", 3.5f},
        {"Tap", "Green"}, {"Stage", 8}, {"Tap", 4},        {"Tap", "Yellow"},
    };
    for (const auto& [parameter, value] : sent) {
        // The JSON type picks the SendAppEvent overload, so text, whole numbers and floats each go
        // through their own.
        if (value.is_string())
            run.controller->SendAppEvent("E", parameter, value.get<std::string>());
        else if (value.is_number_integer())
            run.controller->SendAppEvent("E", parameter, value.get<int>());
        else
            run.controller->SendAppEvent("E", parameter, value.get<float>());
    }
    ASSERT_EQ(Events().Events().size(), sent.size());
    // Compared by position, so the events must also arrive in the order they were sent.
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(Events().Events()[i].parameters,
                  (nlohmann::json{{sent[i].first, sent[i].second}}))
            << i;
}

TEST_F(ReportsTest, SwitchedOffNothingIsReported) {
    // Switched off before the run is built, because the start itself reports. The sink must stay
    // empty for the start, for the controller's event and for a direct analytics call.
    game::Services().eventsEnabled = false;
    ServicesRun run("");
    run.controller->SendAppEvent("GameStart", "Stage", 1);
    game::Services().analytics.NewProgressionEvent(game::ProgressionStatus::START, "1");
    EXPECT_TRUE(Events().Events().empty());
}

TEST_F(ReportsTest, ProgressionAndDesignEventsCarryTheirLevelAndValue) {
    game::AnalyticsSdk& analytics = game::Services().analytics;
    // The level is text and stays text, "12" and not 12, while the status is written as
    // "Complete".
    analytics.NewProgressionEvent(game::ProgressionStatus::COMPLETE, "12");
    analytics.NewDesignEvent("Click Revive Ads", 12.0f);
    analytics.NewDesignEvent("Click Gem Ads");
    ASSERT_EQ(Events().Events().size(), 3u);
    EXPECT_EQ(Events().Events()[0].parameters,
              (nlohmann::json{{"status", "Complete"}, {"level", "12"}}));
    EXPECT_EQ(Events().Events()[1].parameters,
              (nlohmann::json{{"event", "Click Revive Ads"}, {"value", 12.0}}));
    // A design event sent without a value has no "value" key at all, rather than a 0.
    EXPECT_EQ(Events().Events()[2].parameters, (nlohmann::json{{"event", "Click Gem Ads"}}));
}

// The install is reported once per data folder; the state sits in its own file, not the store.
TEST_F(ReportsTest, AttributionReportsTheInstallOncePerDataFolder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tl-attr-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    for (int launch = 0; launch < 2; ++launch) {
        // A new object per pass stands for a new launch, so only the state file can tell the
        // second pass that the install was reported. The file is set before InitSdk, which sends
        // the report.
        game::AttributionSdk attribution;
        attribution.SetStateFile(dir / "attribution.json");
        attribution.InitSdk("k", "SDKController");
    }
    int installs = 0;
    // Both passes report into the same sink, so the names are filtered: other events, such as the
    // launch, do not count.
    for (const auto& e : Events().Events()) installs += e.name == "install" ? 1 : 0;
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "attribution.json"));
    // The fallback "absent" comes back only if the key is missing or holds that very text, which
    // shows that the state did not go to the store.
    EXPECT_EQ(engine::Prefs().GetString("firstLaunchSeen", "absent"), "absent");
    std::filesystem::remove_all(dir);
}

TEST_F(ReportsTest, LoginSocialReportsTheAchievementAndALaterRunLoadsIt) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tl-ach-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(file);
    engine::log::Capture log;
    // Put in place before the login, so that the sign-in, the load and the report all use this
    // file.
    game::Services().achievements = std::make_unique<game::LocalAchievements>(file);
    ServicesRun run("");
    run.controller->LoginSocial();
    EXPECT_EQ(log.Count("Authenticated, checking achievements"), 1);
    // The file was removed above, so the load after sign-in finds nothing; the achievement is
    // reported all the same.
    EXPECT_EQ(log.Count("Error: no achievements found"), 1);
    EXPECT_EQ(log.Count("Successfully reported achievement progress"), 1);
    // Already signed in: nothing more.
    run.controller->LoginSocial();
    // Counted over both logins, and with a shorter text than above, so any second line that starts
    // with this word would show too.
    EXPECT_EQ(log.Count("Authenticated"), 1);

    // Read through a new LocalAchievements, so the result comes from the file and not from the
    // memory of the one that reported.
    const std::vector<game::Achievement> loaded = feedtest::StoredAchievements(file);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, "Achievement01");
    EXPECT_TRUE(loaded[0].completed);
    std::filesystem::remove(file);
}

TEST_F(ReportsTest, DamagedAchievementsFileIsKeptAsideNotWrittenOver) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tl-ach-bad-" + std::to_string(getpid()) + ".json");
    std::filesystem::path aside = file;
    // += adds to the file name itself, giving "….json.corrupt" in the same folder; / would make it
    // a path below the file.
    aside += ".corrupt";
    std::ofstream(file) << "{\"achievements\": [";
    game::LocalAchievements achievements(file);
    // No callback is needed here, but a report is refused before sign-in, so this has to come
    // first.
    achievements.Authenticate(nullptr);
    bool ok = false;
    achievements.ReportProgress("Achievement01", 100.0, [&](bool result) { ok = result; });
    // Read right after the call, so the callback must have run before ReportProgress returned.
    EXPECT_TRUE(ok);
    std::ifstream kept(aside);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"achievements\": [");
    // The damaged text has moved aside, and a readable JSON object now stands under the old name.
    EXPECT_TRUE(game::ReadStateFile(file).is_object());
    std::filesystem::remove(file);
    std::filesystem::remove(aside);
}

TEST_F(ReportsTest, ReportBeforeSignInFailsAndIsOnlyLogged) {
    engine::log::Capture log;
    ServicesRun run("");
    // Called directly with false, so no sign-in takes place and the report below meets a player
    // who is not signed in.
    run.controller->ProcessAuthentication(false);
    EXPECT_EQ(log.Count("Failed to authenticate"), 1);
    // Starts as true, so false at the end shows that the callback ran and was told of the failure.
    bool result = true;
    game::Services().achievements->ReportProgress("Achievement01", 100.0,
                                                  [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
}

}  // namespace
