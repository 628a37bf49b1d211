// The desktop notifier without a notification service to reach: libnotify is opened by the first
// notification, and the missing service is one warning for the whole run, never a fault.
#include "frontend/libnotify_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/log.h"

namespace frontend {
namespace {

TEST(LibnotifyNotifier, WithNoServiceItWarnsOnceAndGoesOn) {
    // A session bus that is not there, so nothing shows on a developer's desktop either.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> previous =
        bus ? std::optional<std::string>(bus) : std::nullopt;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tideline-test-bus", 1);
    engine::log::Capture log;
    {
        LibnotifyNotifier notifier("Tideline test");
        notifier.Show("Come back", "The pool misses you");
        notifier.Withdraw();
        notifier.Show("Come back", "Again");
    }  // joins the worker, so every job has run
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::log::Level::WARNING &&
            line.text.find("notification") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    if (previous)
        setenv("DBUS_SESSION_BUS_ADDRESS", previous->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace frontend
