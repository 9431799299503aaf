/*
 * Hands out memory blocks behind opaque handles and keeps the living ones in one process-wide
 * table. The Global calls that take a handle look it up under the table's mutex before touching a
 * block, so an unknown one ends in an error result. The win32 helpers build on those public calls
 * and hold no lock themselves, since the mutex is not recursive. Local memory bypasses the table
 * and is plain malloc and free.
 */
#include "win32/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "win32/WinError.h"

namespace {

struct Block {
  std::unique_ptr<BYTE[]> bytes;
  SIZE_T size = 0;
  int locks = 0;
};

// Every living block by its handle, so that a stale or made-up handle is
// refused instead of read.
struct Blocks {
  std::mutex lock;
  std::unordered_map<HGLOBAL, std::unique_ptr<Block>> live;

  // The caller must hold lock; the pointer is good only until the block is erased from the table.
  Block* Find(HGLOBAL handle) {
    const auto found = live.find(handle);
    if (found != live.end()) return found->second.get();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
};

Blocks& TheBlocks() {
  static Blocks blocks;
  return blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  // One byte at least, so that an empty block still has an address.
  block->bytes.reset(new (std::nothrow) BYTE[bytes ? bytes : 1]);
  if (!block->bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, bytes);
  block->size = bytes;
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  // The handle is the address of the Block, not of its bytes, and is taken before the move empties
  // block.
  HGLOBAL handle = block.get();
  blocks.live.emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  Block* block = blocks.Find(handle);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  Block* block = blocks.Find(handle);
  if (!block) return FALSE;
  if (block->locks > 0) --block->locks;
  // Clears the error so that FALSE for the last unlock can be told from FALSE for an unknown
  // handle.
  SetLastError(NO_ERROR);
  return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  Block* block = blocks.Find(handle);
  return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  if (!blocks.Find(handle)) return handle;
  blocks.live.erase(handle);
  return nullptr;
}

namespace win32 {

HGLOBAL GlobalCopy(const void* bytes, SIZE_T size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  if (size) std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

std::vector<BYTE> GlobalBytes(HGLOBAL block) {
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return {};
  std::vector<BYTE> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

HGLOBAL GlobalText(std::u16string_view text) {
  // The view need not end in a null, so a string that does is made first; "ab" gives a block of 6
  // bytes.
  const std::u16string ended(text);
  return GlobalCopy(ended.c_str(), (ended.size() + 1) * sizeof(char16_t));
}

std::u16string TextOfGlobal(HGLOBAL block) {
  const std::vector<BYTE> bytes = GlobalBytes(block);
  // An odd last byte is dropped: 7 bytes give 3 characters. Without a null, find answers npos and
  // substr keeps them all.
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

}  // namespace win32

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // A request for 0 bytes takes one, as malloc(0) may answer null, which would look like a
  // failure.
  return (flags & LMEM_ZEROINIT) ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
}

HLOCAL LocalFree(HLOCAL block) {
  std::free(block);
  return nullptr;
}
