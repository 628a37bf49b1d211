// How long ago the process started, as the kernel counts it (program loading and static
// start-up included), for the start-up figures the log reports.
#pragma once

#include <optional>

namespace frontend {

// Seconds since the process started, to the kernel's clock tick (10 ms on most systems); none
// where /proc cannot say.
std::optional<double> ProcessAgeSeconds();

}  // namespace frontend
