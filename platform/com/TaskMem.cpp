/*
 * Task memory comes from the C heap; a zero-byte request still asks for one byte.
 */
#include "com/TaskMem.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes) { return std::realloc(block, bytes == 0 ? 1 : bytes); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
