// The trailer panel playing a real stream through GStreamer: a small video made here by
// GStreamer itself and served over HTTP on 127.0.0.1, its pictures in the panel's image, the
// sound's mute following the game's sound switch, the player freed when the panel hides, and
// a stream that cannot play costing one log line and nothing else.
#include "frontend/gst_trailer_player.h"

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "../game/services/feed_fixture.h"
#include "engine/platform/log.h"
#include "local_http_server.h"

namespace frontend {
namespace {

// What the tests and the player need of GStreamer, or why it cannot be had.
std::string MissingGstreamer() {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        std::string why = error ? error->message : "unknown";
        if (error) g_error_free(error);
        return "GStreamer cannot start: " + why;
    }
    for (const char* factory :
         {"videotestsrc", "audiotestsrc", "vp8enc", "vorbisenc", "webmmux", "audioconvert",
          "filesink", "uridecodebin", "souphttpsrc", "matroskademux", "vp8dec", "vorbisdec",
          "videoconvert", "videoscale", "appsink", "audioresample", "volume", "fakesink"}) {
        if (GstElementFactory* found = gst_element_factory_find(factory))
            gst_object_unref(found);
        else
            return std::string("GStreamer has no ") + factory + " element";
    }
    return {};
}

// A WebM trailer of solid red with a tone, `frames` pictures at 30 per second; empty when
// GStreamer could not make it.
std::string MakeTrailer(int width, int height, int frames) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tl-trailer-" + std::to_string(getpid()) + "-" +
                                        std::to_string(width) + ".webm");
    const std::string description =
        "videotestsrc num-buffers=" + std::to_string(frames) +
        " pattern=red ! video/x-raw,width=" + std::to_string(width) +
        ",height=" + std::to_string(height) +
        ",framerate=30/1 ! vp8enc deadline=1 ! queue ! webmmux name=mux ! filesink location=" +
        file.string() + " audiotestsrc num-buffers=" + std::to_string(frames / 2 + 1) +
        " ! audioconvert ! vorbisenc ! queue ! mux.";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error) g_error_free(error);
    if (!pipeline) return {};
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(
        bus, 30 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool made = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end) gst_message_unref(end);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return made ? bytes.str() : std::string();
}

class GstTrailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = MissingGstreamer(); !missing.empty())
            GTEST_SKIP() << missing;
        GstTrailerOptions options;
        options.audioSink = "fakesink";
        options.timeoutSeconds = 2;
        auto owned = std::make_unique<GstTrailerPlayer>(options);
        player = owned.get();
        game::Services().trailer = std::move(owned);
    }

    // A cached feed of one game whose trailer is at `path` on the server.
    void Feed(const std::string& videoUrl) {
        const nlohmann::json app = {
            {"Title", "Reef"}, {"URL", "https://reef.example/"}, {"VideoURL", videoUrl}};
        engine::Prefs().SetString("cpvideo", nlohmann::json{{"apps", {app}}}.dump());
    }
    void Serve(int width, int height, int frames, bool ranges = false) {
        const std::string trailer = MakeTrailer(width, height, frames);
        ASSERT_FALSE(trailer.empty()) << "GStreamer could not make the test trailer";
        server.Set("/trailer.webm", testhttp::File(trailer, "video/webm", ranges));
    }
    // Frames of the game, at a pace the stream can keep up with, until `done` (false after a
    // generous wait, which only a hung stream reaches).
    static bool RunUntil(feedtest::ServicesRun& run, const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < give_up) {
            run.world.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    const engine::DynamicTexture& Screen(const feedtest::ServicesRun& run) const {
        return *run.video->texture;
    }

    testenv::GameTestEnv env;
    engine::log::Capture log;
    testhttp::LocalHttpServer server;
    GstTrailerPlayer* player = nullptr;
};

struct SizeCase {
    int width, height;
    int shownWidth, shownHeight;
    bool ranges;  // whether the server can send the stream from a point on (seeking)
};

TEST_F(GstTrailerTest, PicturesArriveInThePanelImageScaledToFitAndTheTrailerLoops) {
    for (const SizeCase c : {SizeCase{1280, 720, 640, 360, true}, SizeCase{64, 48, 64, 48, false},
                             SizeCase{64, 48, 64, 48, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.ranges ? " seekable" : ""));
        Serve(c.width, c.height, 12, c.ranges);
        Feed(server.Url("/trailer.webm"));
        feedtest::ServicesRun run;
        ASSERT_EQ(run.ShowOnce(), "Reef");
        EXPECT_TRUE(Screen(run).Empty());  // nothing drawn before the first picture
        ASSERT_TRUE(RunUntil(run, [&] { return !Screen(run).Empty(); }));
        ASSERT_EQ(Screen(run).Width(), c.shownWidth);
        ASSERT_EQ(Screen(run).Height(), c.shownHeight);
        // RGBA, top row first: the middle of a red picture is red and opaque.
        const size_t middle =
            (static_cast<size_t>(c.shownHeight / 2) * c.shownWidth + c.shownWidth / 2) * 4;
        const std::vector<uint8_t>& pixels = Screen(run).Pixels();
        EXPECT_GT(pixels[middle], 200);
        EXPECT_LT(pixels[middle + 1], 60);
        EXPECT_LT(pixels[middle + 2], 60);
        EXPECT_EQ(pixels[middle + 3], 255);
        // Twelve pictures last 0.4 s; the panel starts the trailer over (seeking back when the server
        // can, else fetching it again) and pictures keep coming.
        ASSERT_TRUE(RunUntil(run, [&] { return player->Loops() >= 2; }));
        const uint64_t revision = Screen(run).Revision();
        ASSERT_TRUE(RunUntil(run, [&] { return Screen(run).Revision() > revision; }));
        EXPECT_EQ(log.Count("Trailer video not played"), 0);
        run.controller->HideCPVideo();
    }
}

TEST_F(GstTrailerTest, SoundMuteFollowsTheSoundSwitchAndHidingFreesThePlayer) {
    Serve(64, 48, 60);
    Feed(server.Url("/trailer.webm"));
    engine::Prefs().SetInt("MuteSFX", 0);  // the game's sound is off
    feedtest::ServicesRun run;
    run.ShowOnce();
    ASSERT_TRUE(RunUntil(run, [&] { return player->AudioMuted().has_value(); }));
    EXPECT_EQ(player->AudioMuted(), true);
    for (const bool soundOn : {true, false, true}) {
        engine::Prefs().SetInt("MuteSFX", soundOn ? 1 : 0);
        run.world.Step();
        EXPECT_EQ(player->AudioMuted(), !soundOn);
    }
    ASSERT_TRUE(RunUntil(run, [&] { return !Screen(run).Empty(); }));
    EXPECT_TRUE(player->Running());

    run.controller->HideCPVideo();
    // The pipeline is gone down to its last reference, and so is the picture.
    EXPECT_FALSE(player->Running());
    EXPECT_TRUE(Screen(run).Empty());
    EXPECT_EQ(Screen(run).Pixels().capacity(), 0u);
    run.world.Steps(3);
    EXPECT_TRUE(Screen(run).Empty());
    // The next menu opening starts it again.
    run.controller->ShowCPVideo();
    EXPECT_TRUE(player->Running());
}

struct BrokenCase {
    const char* name;
    const char* path;  // on the test server; empty: a port nothing listens on
    testhttp::Reply reply;
};

class BrokenTrailerTest : public GstTrailerTest, public ::testing::WithParamInterface<BrokenCase> {};

// The query stands for an identifier a feed might put in a trailer address.
TEST_P(BrokenTrailerTest, IsOneLogLineAndNoPicture) {
    const BrokenCase& c = GetParam();
    std::string url;
    if (*c.path) {
        server.Set(c.path, c.reply);
        url = server.Url(std::string(c.path) + "?player=secret-id");
    } else {
        url = "http://127.0.0.1:1/trailer.webm?player=secret-id";
    }
    Feed(url);
    feedtest::ServicesRun run;
    ASSERT_EQ(run.ShowOnce(), "Reef");
    ASSERT_TRUE(RunUntil(run, [&] { return !player->Running(); }));
    run.world.Steps(10);
    EXPECT_EQ(log.Count("Trailer video not played"), 1);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("secret-id"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(Screen(run).Empty());
    // The panel and the game go on.
    EXPECT_TRUE(run.panel->gameObject->ActiveSelf());
    EXPECT_EQ(run.title->text, "Reef");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTrailerTest,
    ::testing::Values(
        BrokenCase{"NotAVideo", "/trailer.webm",
                   testhttp::File(std::string(4096, 'x'), "video/webm")},
        BrokenCase{"Missing", "/trailer.webm", testhttp::Body("gone", 404)},
        BrokenCase{"ServerNeverAnswers", "/trailer.webm", testhttp::Silent()},
        BrokenCase{"NothingListens", "", {}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace frontend
