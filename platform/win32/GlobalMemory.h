// Global memory blocks: the handles the clipboard and drag-and-drop pass
// data in. A handle names a block; GlobalLock gives its bytes (the block
// never moves here, so GMEM_MOVEABLE and GMEM_FIXED behave alike), and a
// handle that names no living block fails instead of being trusted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/WinTypes.h"

using HGLOBAL = HANDLE;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A block of `bytes` (zeroed with GMEM_ZEROINIT); null when out of memory.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes, counting one more lock; null for a foreign handle.
LPVOID GlobalLock(HGLOBAL block);
// Answers whether the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for when the block was made; 0 for a foreign handle.
SIZE_T GlobalSize(HGLOBAL block);
// Frees the block: null when done, the handle back when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);

// Local memory: fixed blocks whose handle is their address, as libraries
// hand results to their callers (freed with LocalFree).
using HLOCAL = HANDLE;
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null when done.
HLOCAL LocalFree(HLOCAL block);

namespace win32 {

// A new block holding these bytes; null when out of memory.
HGLOBAL GlobalCopy(const void* bytes, SIZE_T size);
// A copy of a block's bytes (none for a foreign handle).
std::vector<BYTE> GlobalBytes(HGLOBAL block);
// UTF-16 text in a block, as the clipboard keeps it: ended by a null.
HGLOBAL GlobalText(std::u16string_view text);
// The text of such a block, up to its null or its end.
std::u16string TextOfGlobal(HGLOBAL block);

}  // namespace win32
