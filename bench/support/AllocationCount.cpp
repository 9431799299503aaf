// The allocator entry points of a benchmark program: they count each
// allocation of the calling thread and hand it to the C library's own
// allocator. A program's definitions take the place of the C library's for
// every shared library it loads, so C libraries are counted as well as
// C++ new (which allocates through malloc).
#include "../AllocationCount.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Initial-exec storage of the program itself: reading it allocates
// nothing, so it is safe inside malloc.
thread_local uint64_t t_allocations = 0;

}  // namespace

namespace bench {

uint64_t ThreadAllocations() { return t_allocations; }

}  // namespace bench

extern "C" {

void* malloc(size_t size) {
  ++t_allocations;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  ++t_allocations;
  return __libc_calloc(count, size);
}

// A reallocation may move the block: counted as an allocation, as a heap
// profiler counts it.
void* realloc(void* block, size_t size) {
  ++t_allocations;
  return __libc_realloc(block, size);
}

void free(void* block) { __libc_free(block); }

void* memalign(size_t alignment, size_t size) {
  ++t_allocations;
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block && size) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"
