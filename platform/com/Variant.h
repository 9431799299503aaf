// VARIANT life cycle and the OLE automation type conversions.
//
// Conversions follow OLE's rules: numbers going to integer or currency
// types round half to even; values outside the target's range give
// DISP_E_OVERFLOW; VT_NULL converts only to VT_NULL and VT_EMPTY; VT_EMPTY
// is 0, "" or false. Texts are parsed and written with the separators and
// date formats of the locale `lcid` (VariantChangeType uses the user's).
#pragma once

#include "com/ComTypes.h"

void VariantInit(VARIANTARG* variant);
// Frees the BSTR or array or releases the interface held, then leaves
// VT_EMPTY.
// DISP_E_BADVARTYPE for an unknown type, DISP_E_ARRAYISLOCKED for an array
// whose data is accessed.
HRESULT VariantClear(VARIANTARG* variant);
// Clears dest, then copies src: BSTRs and arrays are duplicated, interfaces
// AddRef'd.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// Like VariantCopy, but a VT_BYREF source is copied as the value it points at.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);

// dest may be src. On failure dest is left as it was.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags, VARTYPE vt);

// Date texts: the locale's short date, a blank and its time format; the
// date alone at midnight and the time alone on day 0 (1899-12-30), unless
// VAR_DATEVALUEONLY or VAR_TIMEVALUEONLY say which part to write.
// `flags` may also hold LOCALE_NOUSEROVERRIDE.
HRESULT VarBstrFromDate(DATE date, LCID lcid, ULONG flags, BSTR* text);
// Accepts the locale's day/month order, ISO year-first dates, month names
// in the locale's language or in English, and times with AM/PM.
HRESULT VarDateFromStr(LPCOLESTR text, LCID lcid, ULONG flags, DATE* date);

// Currency texts: up to four decimals, trailing zeros dropped.
HRESULT VarBstrFromCy(CY value, LCID lcid, ULONG flags, BSTR* text);
HRESULT VarCyFromStr(LPCOLESTR text, LCID lcid, ULONG flags, CY* value);
HRESULT VarCyFromR8(DOUBLE value, CY* result);
HRESULT VarR8FromCy(CY value, DOUBLE* result);
