// How many times the bench binary has asked for heap memory: operator new is replaced here, so
// a benchmark can tell whether a stretch of work allocated.
#pragma once

#include <cstdint>

namespace bench {

// Every operator new of the process so far (all threads; the benchmarks run on one).
uint64_t Allocations();

}  // namespace bench
