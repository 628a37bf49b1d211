// The build links and the log captures what it writes.
#include <gtest/gtest.h>

#include "engine/platform/log.h"

TEST(Log, CaptureSeesLinesWhileAlive) {
    engine::log::Capture capture;
    engine::log::Warning("a warning");
    engine::log::Info("an info");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, engine::log::Level::WARNING);
    EXPECT_EQ(capture.Count("warning"), 1);
}
