// Which links the game may open, what the log says about refused ones, and the spawned opener.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../../under_emulation.h"
#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

TEST(IsOpenableUrl, AcceptsWebLinksWithAHost) {
    for (std::string_view url : {
             "http://example.com"sv,
             "https://example.com/store/tideline?ref=menu#top"sv,
             "HTTPS://Example.COM/"sv,
             "HtTp://example.com:8080/path"sv,
             "https://example.com:/"sv,
             "https://[::1]:443/"sv,
             "https://player@example.com/profile"sv,
             "https://example.com/a%20b"sv,
             "http://a"sv,
         })
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
}

TEST(IsOpenableUrl, RefusesEverythingElse) {
    for (std::string_view url : {
             ""sv,
             "file:///etc/passwd"sv,
             "javascript:alert(1)"sv,
             "ftp://example.com"sv,
             "-https://example.com"sv,
             "--help"sv,
             "example.com"sv,
             "/relative/path"sv,
             "http:/example.com"sv,
             "https://"sv,
             "https:///path"sv,
             "http://:80/"sv,
             "https://user@/"sv,
             "https://[]/"sv,
             "https://[::1"sv,
             "https://[::1]x/"sv,
             "https://example.com:99999/"sv,
             "https://example.com:8o/"sv,
             " https://example.com"sv,
             "https://exa mple.com"sv,
             "https://example.com/\tx"sv,
             "https://example.com\n"sv,
             "https://example.com/\x7f"sv,
             "https://example.com/\0x"sv,
             "https://ex\xc3\xa4mple.com"sv,
             "https://evil.example\\@good.example/"sv,
             "https://example.com/<script>"sv,
         })
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
}

TEST(UrlOpenerService, RefusesWithOneWarningAndForwardsGoodLinks) {
    auto owned = std::make_unique<RecordingUrlOpener>();
    RecordingUrlOpener& backend = *owned;
    UrlOpenerService service(std::move(owned));
    log::Capture capture;

    EXPECT_FALSE(service.OpenUrl("javascript:alert(1)"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::WARNING);

    // A refused link must not be able to forge extra log lines.
    capture.Clear();
    EXPECT_FALSE(service.OpenUrl("https://x\n[info] forged"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text.find('\n'), std::string::npos);

    capture.Clear();
    EXPECT_TRUE(service.OpenUrl("https://example.com/news"));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(backend.Urls(), std::vector<std::string>{"https://example.com/news"});
}

// Children of this process that still exist, zombies included.
int ChildProcessCount() {
    const std::string parent = std::to_string(getpid());
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!stat || !std::getline(stat, text)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        count += ppid == parent;
    }
    return count;
}

bool WaitUntilNoChildren() {
    // Reaping happens on another thread, so allow it a generous while; this is a deadline for a
    // stuck zombie, not a speed check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ChildProcessCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(SystemUrlOpener, StartsTheProgramAndLeavesNoZombie) {
    ASSERT_EQ(ChildProcessCount(), 0);
    SystemUrlOpener opener("true");  // stands in for xdg-open: takes the URL and exits
    EXPECT_TRUE(opener.Open("https://example.com"));
    EXPECT_TRUE(WaitUntilNoChildren());
}

TEST(SystemUrlOpener, MissingProgramFailsWithAWarning) {
    // glibc's posix_spawn hears of a failed exec through memory it shares with the child.
    if (UnderEmulation())
        GTEST_SKIP() << "qemu-user runs posix_spawn's shared-memory clone as a plain fork, so a "
                        "failed exec cannot reach the parent";
    SystemUrlOpener opener("tideline-no-such-program");
    log::Capture capture;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_EQ(capture.Count("tideline-no-such-program"), 1);
    EXPECT_TRUE(WaitUntilNoChildren());
}

}  // namespace
}  // namespace engine
