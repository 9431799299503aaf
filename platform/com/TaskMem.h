// The COM task allocator: memory handed across an interface boundary (such
// as the text of StringFromCLSID) that the receiver frees.
#pragma once

#include "win32/WinTypes.h"

LPVOID CoTaskMemAlloc(SIZE_T bytes);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
void CoTaskMemFree(LPVOID block);
