// BSTR allocation: a 32-bit byte count, the characters, then a null
// character. A null BSTR stands for the empty text everywhere.
#pragma once

#include "com/ComTypes.h"

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Allocates `bytes` bytes (copied from `data` when it is not null) followed
// by a null character; the byte count may be odd.
BSTR SysAllocStringByteLen(LPCSTR data, UINT bytes);
// Replace *bstr by a fresh copy of the text; FALSE when out of memory.
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
