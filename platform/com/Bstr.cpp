#include "com/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

using Prefix = uint32_t;

Prefix* PrefixOf(BSTR bstr) { return reinterpret_cast<Prefix*>(bstr) - 1; }

UINT TextLength(const OLECHAR* text) {
  UINT length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// One block: the byte count, the bytes, and two zero bytes so the text is
// null-terminated as OLECHARs even when the byte count is odd.
BSTR AllocateBytes(const void* data, UINT bytes) {
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(Prefix) + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const Prefix prefix = bytes;
  std::memcpy(block, &prefix, sizeof prefix);
  unsigned char* chars = block + sizeof(Prefix);
  if (data != nullptr) {
    std::memcpy(chars, data, bytes);
  } else {
    std::memset(chars, 0, bytes);
  }
  chars[bytes] = 0;
  chars[bytes + 1] = 0;
  return reinterpret_cast<BSTR>(chars);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, TextLength(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return AllocateBytes(text, length * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR data, UINT bytes) { return AllocateBytes(data, bytes); }

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  const UINT length = text == nullptr ? 0 : TextLength(text);
  return SysReAllocStringLen(bstr, text, length);
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (bstr == nullptr) return FALSE;
  // The source may lie inside the old string, so copy before freeing.
  BSTR fresh = SysAllocStringLen(text, length);
  if (fresh == nullptr) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) std::free(PrefixOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  Prefix bytes;
  std::memcpy(&bytes, PrefixOf(bstr), sizeof bytes);
  return bytes;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }
