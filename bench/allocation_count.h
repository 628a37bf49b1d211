// How many times the bench binary has asked for heap memory: operator new is replaced here, so
// a benchmark can tell whether a stretch of work allocated.
#pragma once

#include <cstdint>

namespace bench {

// Every operator new of the calling thread so far. A benchmark runs on one thread; the threads of
// the code it measures (the event file's writer) work beside it and count apart.
uint64_t Allocations();

}  // namespace bench
