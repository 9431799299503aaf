#include "com/SafeArray.h"

#include <cstdlib>
#include <cstring>

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

namespace {

// The element type sits in the 4 bytes before the descriptor, where OLE
// keeps it for FADF_HAVEVARTYPE arrays; the header keeps the descriptor
// aligned.
constexpr size_t kHeader = 16;

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DECIMAL: return sizeof(DECIMAL);
    default: return 0;
  }
}

USHORT Features(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    default: return FADF_HAVEVARTYPE;
  }
}

VARTYPE& StoredType(SAFEARRAY* array) {
  return *reinterpret_cast<VARTYPE*>(reinterpret_cast<BYTE*>(array) - 4);
}

// Bound of dimension `dim` counted from 0 = the first index.
SAFEARRAYBOUND& Bound(SAFEARRAY* array, UINT dim) { return array->rgsabound[array->cDims - 1 - dim]; }

ULONG ElementCount(SAFEARRAY* array) {
  ULONG count = 1;
  for (UINT dim = 0; dim < array->cDims; ++dim) count *= array->rgsabound[dim].cElements;
  return count;
}

BYTE* Element(SAFEARRAY* array, ULONG index) { return static_cast<BYTE*>(array->pvData) + index * array->cbElements; }

// The position of an element in memory, the first index varying fastest;
// false outside the bounds.
bool Offset(SAFEARRAY* array, const LONG* indices, ULONG* index) {
  ULONG position = 0, stride = 1;
  for (UINT dim = 0; dim < array->cDims; ++dim) {
    const SAFEARRAYBOUND& bound = Bound(array, dim);
    const LONGLONG relative = static_cast<LONGLONG>(indices[dim]) - bound.lLbound;
    if (relative < 0 || relative >= bound.cElements) return false;
    position += static_cast<ULONG>(relative) * stride;
    stride *= bound.cElements;
  }
  *index = position;
  return true;
}

void ClearElement(VARTYPE vt, BYTE* element) {
  switch (vt) {
    case VT_BSTR: SysFreeString(*reinterpret_cast<BSTR*>(element)); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (auto* unknown = *reinterpret_cast<IUnknown**>(element)) unknown->Release();
      break;
    case VT_VARIANT: VariantClear(reinterpret_cast<VARIANT*>(element)); break;
    default: break;
  }
}

// Copies one element value into fresh (zeroed or cleared) memory.
HRESULT CopyElement(VARTYPE vt, BYTE* target, const BYTE* source, ULONG size) {
  switch (vt) {
    case VT_BSTR: {
      const BSTR text = *reinterpret_cast<const BSTR*>(source);
      BSTR copy = nullptr;
      if (text != nullptr) {
        copy = SysAllocStringLen(text, SysStringLen(text));
        if (copy == nullptr) return E_OUTOFMEMORY;
      }
      *reinterpret_cast<BSTR*>(target) = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* unknown = *reinterpret_cast<IUnknown* const*>(source);
      if (unknown != nullptr) unknown->AddRef();
      *reinterpret_cast<IUnknown**>(target) = unknown;
      return S_OK;
    }
    case VT_VARIANT:
      VariantInit(reinterpret_cast<VARIANT*>(target));
      return VariantCopy(reinterpret_cast<VARIANT*>(target), reinterpret_cast<const VARIANT*>(source));
    default:
      std::memcpy(target, source, size);
      return S_OK;
  }
}

SAFEARRAY* AllocateArray(VARTYPE vt, UINT dims) {
  const size_t size = kHeader + sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
  auto* block = static_cast<BYTE*>(std::calloc(1, size));
  if (block == nullptr) return nullptr;
  auto* array = reinterpret_cast<SAFEARRAY*>(block + kHeader);
  StoredType(array) = vt;
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = Features(vt);
  array->cbElements = ElementSize(vt);
  return array;
}

void Free(SAFEARRAY* array) { std::free(reinterpret_cast<BYTE*>(array) - kHeader); }

// Runs `work` with the array locked, as OLE does around element access.
template <class Work>
HRESULT Locked(SAFEARRAY* array, Work work) {
  ++array->cLocks;
  const HRESULT hr = work();
  --array->cLocks;
  return hr;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (dims == 0 || bounds == nullptr || ElementSize(vt) == 0) return nullptr;
  SAFEARRAY* array = AllocateArray(vt, dims);
  if (array == nullptr) return nullptr;
  for (UINT dim = 0; dim < dims; ++dim) Bound(array, dim) = bounds[dim];
  array->pvData = std::calloc(ElementCount(array) + 1, array->cbElements);
  if (array->pvData == nullptr) {
    Free(array);
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  const VARTYPE vt = StoredType(array);
  const ULONG count = ElementCount(array);
  for (ULONG index = 0; index < count; ++index) ClearElement(vt, Element(array, index));
  std::free(array->pvData);
  Free(array);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (array == nullptr || copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  const VARTYPE vt = StoredType(array);
  SAFEARRAY* result = AllocateArray(vt, array->cDims);
  if (result == nullptr) return E_OUTOFMEMORY;
  std::memcpy(result->rgsabound, array->rgsabound, array->cDims * sizeof(SAFEARRAYBOUND));
  const ULONG count = ElementCount(array);
  result->pvData = std::calloc(count + 1, result->cbElements);
  if (result->pvData == nullptr) {
    Free(result);
    return E_OUTOFMEMORY;
  }
  for (ULONG index = 0; index < count; ++index) {
    const HRESULT hr = CopyElement(vt, Element(result, index), Element(array, index), array->cbElements);
    if (FAILED(hr)) {
      SafeArrayDestroy(result);
      return hr;
    }
  }
  *copy = result;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array != nullptr ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array != nullptr ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = StoredType(array);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = Bound(array, dim - 1).lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& range = Bound(array, dim - 1);
  *bound = range.lLbound + static_cast<LONG>(range.cElements) - 1;
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr || value == nullptr) return E_INVALIDARG;
  ULONG index = 0;
  if (!Offset(array, indices, &index)) return DISP_E_BADINDEX;
  return Locked(array, [&] {
    return CopyElement(StoredType(array), static_cast<BYTE*>(value), Element(array, index), array->cbElements);
  });
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr) return E_INVALIDARG;
  ULONG index = 0;
  if (!Offset(array, indices, &index)) return DISP_E_BADINDEX;
  const VARTYPE vt = StoredType(array);
  // Texts and interfaces come as the BSTR or pointer itself.
  const bool byValue = vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH;
  if (value == nullptr && !byValue) return E_INVALIDARG;
  const void* source = byValue ? static_cast<const void*>(&value) : value;
  return Locked(array, [&] {
    BYTE* element = Element(array, index);
    alignas(VARIANT) BYTE fresh[sizeof(VARIANT)] = {};
    const HRESULT hr = CopyElement(vt, fresh, static_cast<const BYTE*>(source), array->cbElements);
    if (FAILED(hr)) return hr;
    ClearElement(vt, element);
    std::memcpy(element, fresh, array->cbElements);
    return S_OK;
  });
}
