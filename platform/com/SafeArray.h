// SAFEARRAY: the automation array, with its bounds per dimension and its
// element type.
//
// Dimensions are numbered from 1 (the first index) in the bound queries;
// the bounds given to SafeArrayCreate and the indices given to
// Get/PutElement list them from the first on. The first index varies
// fastest in memory, and the structure keeps its rgsabound in reverse
// order (rgsabound[0] is the last dimension), as OLE lays it out.
#pragma once

#include "com/ComTypes.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

#define DISP_E_ARRAYISLOCKED static_cast<HRESULT>(0x8002000DL)

// Elements start zeroed (empty texts, null pointers, VT_EMPTY variants).
// Null for a type arrays cannot hold or a dimension count of 0.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Frees the elements (texts, references, variants) and the array;
// DISP_E_ARRAYISLOCKED while data is accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy: texts duplicated, interfaces AddRef'd, variants copied.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// `dim` counts from 1 (the first index); DISP_E_BADINDEX outside.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);

// Locks the array and gives its element memory; each access is matched by
// one SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);

// One element by its indices (one per dimension); DISP_E_BADINDEX outside
// the bounds. The value is copied both ways: GetElement gives the caller its
// own text, reference or variant, PutElement keeps a copy of `value`
// (for VT_BSTR, VT_UNKNOWN and VT_DISPATCH `value` is the BSTR or pointer
// itself, not its address).
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
