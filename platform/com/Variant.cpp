#include "com/Variant.h"

#include <cstring>

#include "com/Bstr.h"
#include "com/SafeArray.h"
#include "com/Unknown.h"

namespace {

bool IsScalarType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8:
    case VT_CY: case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR:
    case VT_BOOL: case VT_UNKNOWN: case VT_DECIMAL: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// The element types a VT_ARRAY variant may name.
bool IsArrayElementType(VARTYPE vt) { return vt == VT_VARIANT || (IsScalarType(vt) && vt != VT_EMPTY && vt != VT_NULL); }

// What VariantClear and VariantCopy can handle.
bool IsSupportedType(VARTYPE vt) {
  if ((vt & VT_ARRAY) != 0) return IsArrayElementType(vt & VT_TYPEMASK);
  if ((vt & VT_BYREF) != 0) {
    const VARTYPE base = vt & ~VT_BYREF;
    return base != VT_EMPTY && base != VT_NULL && (base == VT_VARIANT || IsScalarType(base));
  }
  return IsScalarType(vt);
}

// Bytes of the value of a scalar type that lives inside the VARIANT.
size_t ScalarSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    default: return 0;
  }
}

// The value a VT_BYREF variant points at, copied into dest.
HRESULT CopyReferenced(VARIANT* dest, const VARIANT& src) {
  const VARTYPE base = src.vt & ~VT_BYREF;
  if (src.byref == nullptr) return E_INVALIDARG;
  if ((base & VT_ARRAY) != 0) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = SafeArrayCopy(*src.pparray, &value.parray);
    if (FAILED(hr)) return hr;
    value.vt = base;
    *dest = value;
    return S_OK;
  }
  if (base == VT_VARIANT) {
    if ((src.pvarVal->vt & VT_BYREF) != 0) return E_INVALIDARG;
    return VariantCopy(dest, src.pvarVal);
  }
  VARIANT value;
  VariantInit(&value);
  if (base == VT_DECIMAL) {
    value.decVal = *src.pdecVal;
  } else {
    const size_t size = ScalarSize(base);
    if (size == 0) return DISP_E_BADVARTYPE;
    std::memcpy(&value.llVal, src.byref, size);
  }
  value.vt = base;
  return VariantCopy(dest, &value);
}

}  // namespace

void VariantInit(VARIANTARG* variant) {
  std::memset(variant, 0, sizeof *variant);
  variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  if (!IsSupportedType(variant->vt)) return DISP_E_BADVARTYPE;
  if ((variant->vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY) {
    const HRESULT hr = SafeArrayDestroy(variant->parray);
    if (FAILED(hr)) return hr;
  }
  switch (variant->vt) {
    case VT_BSTR: SysFreeString(variant->bstrVal); break;
    // An IDispatch pointer is also an IUnknown pointer to the same object.
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (variant->punkVal != nullptr) variant->punkVal->Release();
      break;
    default: break;
  }
  VariantInit(variant);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsSupportedType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  }
  if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal != nullptr) src->punkVal->AddRef();
  if ((src->vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY && src->parray != nullptr) {
    const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
    if (FAILED(hr)) return hr;
  }
  const HRESULT cleared = VariantClear(dest);
  if (FAILED(cleared)) {
    VariantClear(&copy);
    return cleared;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if ((src->vt & VT_BYREF) == 0) return VariantCopy(dest, src);
  if (!IsSupportedType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr = CopyReferenced(&value, *src);
  if (FAILED(hr)) return hr;
  const HRESULT cleared = VariantClear(dest);
  if (FAILED(cleared)) {
    VariantClear(&value);
    return cleared;
  }
  *dest = value;
  return S_OK;
}
