// GUIDs: creation, the registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// and comparison. GUID itself is in win32/WinTypes.h.
#pragma once

#include "com/ComTypes.h"

// Declares a named GUID constant in a header; every includer shares it.
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

DEFINE_GUID(GUID_NULL, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
inline constexpr GUID IID_NULL = GUID_NULL;
inline constexpr GUID CLSID_NULL = GUID_NULL;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// A random (version 4) GUID.
HRESULT CoCreateGuid(GUID* guid);

// Writes the braced upper-case text; returns the characters written with the
// terminating null (39), or 0 when the buffer holds fewer.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// The braced text in memory from CoTaskMemAlloc, for the caller to free.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

// Accept the braced form in any letter case; CO_E_CLASSSTRING for anything
// else. A null text gives GUID_NULL.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
