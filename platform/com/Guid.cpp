#include "com/Guid.h"

#include <cstring>
#include <random>
#include <string_view>

#include "com/TaskMem.h"

namespace {

constexpr int kGuidTextLength = 38;  // braces, 32 hex digits, 4 dashes

// Offsets of the 16 bytes in the text, each two hex digits, in the order of
// Data1 (big-endian as written), Data2, Data3 and the 8 bytes of Data4.
constexpr int kByteOffsets[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int kDashOffsets[4] = {9, 14, 19, 24};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void BytesFromGuid(const GUID& guid, uint8_t bytes[16]) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(guid.Data1 >> (24 - 8 * i));
  bytes[4] = static_cast<uint8_t>(guid.Data2 >> 8);
  bytes[5] = static_cast<uint8_t>(guid.Data2);
  bytes[6] = static_cast<uint8_t>(guid.Data3 >> 8);
  bytes[7] = static_cast<uint8_t>(guid.Data3);
  std::memcpy(bytes + 8, guid.Data4, 8);
}

GUID GuidFromBytes(const uint8_t bytes[16]) {
  GUID guid{};
  for (int i = 0; i < 4; ++i) guid.Data1 = (guid.Data1 << 8) | bytes[i];
  guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid.Data4, bytes + 8, 8);
  return guid;
}

bool ParseGuid(std::u16string_view text, GUID& guid) {
  if (text.size() != kGuidTextLength || text.front() != u'{' || text.back() != u'}') return false;
  for (int offset : kDashOffsets) {
    if (text[offset] != u'-') return false;
  }
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) {
    const int high = HexValue(text[kByteOffsets[i]]);
    const int low = HexValue(text[kByteOffsets[i] + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  guid = GuidFromBytes(bytes);
  return true;
}

HRESULT GuidFromString(LPCOLESTR text, GUID* guid) {
  if (guid == nullptr) return E_INVALIDARG;
  if (text == nullptr) {
    *guid = GUID_NULL;
    return S_OK;
  }
  return ParseGuid(text, *guid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT AllocGuidString(REFGUID guid, LPOLESTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
  if (*text == nullptr) return E_OUTOFMEMORY;
  StringFromGUID2(guid, *text, kGuidTextLength + 1);
  return S_OK;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) return E_INVALIDARG;
  // The system's entropy source for every GUID: a seeded generator would
  // give colliding GUIDs to processes that happened to share a seed.
  std::random_device source;
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t random = source();
    std::memcpy(bytes + i, &random, 4);
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  *guid = GuidFromBytes(bytes);
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  if (text == nullptr || capacity < kGuidTextLength + 1) return 0;
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  uint8_t bytes[16];
  BytesFromGuid(guid, bytes);
  text[0] = u'{';
  for (int offset : kDashOffsets) text[offset] = u'-';
  for (int i = 0; i < 16; ++i) {
    text[kByteOffsets[i]] = kHex[bytes[i] >> 4];
    text[kByteOffsets[i] + 1] = kHex[bytes[i] & 0x0F];
  }
  text[kGuidTextLength - 1] = u'}';
  text[kGuidTextLength] = 0;
  return kGuidTextLength + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return AllocGuidString(clsid, text); }

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return AllocGuidString(iid, text); }

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) { return GuidFromString(text, clsid); }

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return GuidFromString(text, iid); }
