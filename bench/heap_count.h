#pragma once
// Heap accounting for the memory figures of the benchmarks: the program's
// operator new and delete count live bytes and their peak, but only while a
// benchmark switches counting on, so the others pay one relaxed load per
// allocation. Memory freed while counting that was allocated before counts
// as a release too.
#include <cstdint>

namespace wrenmoor::bench {

// Live bytes and peak start from zero; counting is on.
void start_heap_count();
void stop_heap_count();
std::int64_t heap_live_bytes();
std::int64_t heap_peak_bytes();
// The peak starts again from the bytes live now.
void reset_heap_peak();

}  // namespace wrenmoor::bench
