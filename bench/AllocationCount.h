// Heap allocations made by the calling thread: every malloc, calloc,
// realloc and aligned allocation, whichever library asks (C++ new, Cairo,
// Pango, fontconfig, GLib), counted by the program's own allocator entry
// points (support/AllocationCount.cpp, compiled into the benchmark).
// It counts on both sides of a comparison alike.
#pragma once

#include <cstdint>

namespace bench {

uint64_t ThreadAllocations();

}  // namespace bench
