// The process's age as the kernel reports it: read from the right field of /proc/self/stat, it
// lies between zero and the time since this test program's own start-up began.
#include "frontend/process_age.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Set during static start-up, so after the process began and before any test runs.
const auto STARTED = std::chrono::steady_clock::now();

TEST(ProcessAge, LiesBetweenZeroAndThisProgramsStartUp) {
    const auto age = frontend::ProcessAgeSeconds();
    ASSERT_TRUE(age.has_value());
    const double sinceStartUp =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - STARTED).count();
    EXPECT_GE(*age, 0.0);
    // The kernel counts from before the program was loaded, in ticks of 10 ms at most; a field
    // read one place off gives a page count or an address instead.
    EXPECT_GE(*age + 0.02, sinceStartUp);
    EXPECT_LT(*age, sinceStartUp + 60.0);
}

}  // namespace
