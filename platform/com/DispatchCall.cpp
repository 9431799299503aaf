#include "com/DispatchCall.h"

#include "com/Bstr.h"
#include "com/ErrorInfo.h"
#include "com/Variant.h"
#include "win32/Path.h"

namespace com {
namespace {

// The facility of IDispatch's own errors (DISP_E_...), compared unsigned:
// a signed HRESULT widened against a long mask never matches.
constexpr uint32_t kDispatchFacility = 0x80020000u;

bool IsDispatchError(HRESULT hr) { return (static_cast<uint32_t>(hr) & 0xFFFF0000u) == kDispatchFacility; }

void FillException(HRESULT hr, EXCEPINFO* excepInfo) {
  *excepInfo = EXCEPINFO{};
  excepInfo->scode = hr;
  IErrorInfo* error = nullptr;
  if (GetErrorInfo(0, &error) != S_OK) return;
  error->GetSource(&excepInfo->bstrSource);
  error->GetDescription(&excepInfo->bstrDescription);
  error->GetHelpFile(&excepInfo->bstrHelpFile);
  error->GetHelpContext(&excepInfo->dwHelpContext);
  error->Release();
}

}  // namespace

UINT DispatchCall::ArgCount() const {
  if (params_ == nullptr) return 0;
  return IsPut() && params_->cNamedArgs > 0 ? params_->cArgs - 1 : params_->cArgs;
}

const VARIANT* DispatchCall::Positional(UINT index) const {
  if (index >= ArgCount()) return nullptr;
  // rgvarg holds the named arguments first, then the positional ones from
  // the rightmost to the leftmost.
  return &params_->rgvarg[params_->cArgs - 1 - index];
}

HRESULT DispatchCall::Convert(const VARIANT* source, UINT position, VARTYPE vt, VARIANT* value) const {
  VariantInit(value);
  if (source == nullptr) return DISP_E_PARAMNOTFOUND;
  const HRESULT hr = VariantChangeType(value, source, 0, vt);
  if (FAILED(hr)) {
    if (argErr_ != nullptr) *argErr_ = position;
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT DispatchCall::Arg(UINT index, VARTYPE vt, VARIANT* value) const {
  const VARIANT* source = Positional(index);
  return Convert(source, source != nullptr ? params_->cArgs - 1 - index : 0, vt, value);
}

bool DispatchCall::ArgMissing(UINT index) const {
  const VARIANT* source = Positional(index);
  return source == nullptr || (source->vt == VT_ERROR && source->scode == DISP_E_PARAMNOTFOUND);
}

HRESULT DispatchCall::ArgByRef(UINT index, VARTYPE vt, void** target) const {
  *target = nullptr;
  const VARIANT* source = Positional(index);
  if (source == nullptr) return DISP_E_PARAMNOTFOUND;
  const UINT position = params_->cArgs - 1 - index;
  if (source->vt == (VT_BYREF | vt)) {
    *target = source->byref;
    return S_OK;
  }
  VARIANT* inner = source->vt == (VT_BYREF | VT_VARIANT) ? source->pvarVal : nullptr;
  if (inner == nullptr || (inner->vt & VT_BYREF) != 0 || FAILED(VariantChangeType(inner, inner, 0, vt))) {
    if (argErr_ != nullptr) *argErr_ = position;
    return DISP_E_TYPEMISMATCH;
  }
  // Every value of a variant starts where lVal does.
  *target = &inner->lVal;
  return S_OK;
}

HRESULT DispatchCall::ArgLong(UINT index, LONG* value) const {
  VARIANT converted;
  const HRESULT hr = Arg(index, VT_I4, &converted);
  if (SUCCEEDED(hr)) *value = converted.lVal;
  return hr;
}

HRESULT DispatchCall::ArgDouble(UINT index, DOUBLE* value) const {
  VARIANT converted;
  const HRESULT hr = Arg(index, VT_R8, &converted);
  if (SUCCEEDED(hr)) *value = converted.dblVal;
  return hr;
}

HRESULT DispatchCall::ArgText(UINT index, BSTR* value) const {
  VARIANT converted;
  const HRESULT hr = Arg(index, VT_BSTR, &converted);
  *value = SUCCEEDED(hr) ? converted.bstrVal : nullptr;
  return hr;
}

HRESULT DispatchCall::PutValue(VARTYPE vt, VARIANT* value) const {
  const bool present = IsPut() && params_ != nullptr && params_->cNamedArgs == 1 && params_->cArgs >= 1 &&
                       params_->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
  return Convert(present ? &params_->rgvarg[0] : nullptr, 0, vt, value);
}

void DispatchCall::SetResult(const VARIANT& value) {
  if (result_ == nullptr) {
    VARIANT unused = value;
    VariantClear(&unused);
    return;
  }
  VariantClear(result_);
  *result_ = value;
}

HRESULT DispatchResult(HRESULT hr, EXCEPINFO* excepInfo) {
  if (SUCCEEDED(hr) || IsDispatchError(hr) || excepInfo == nullptr) return hr;
  FillException(hr, excepInfo);
  return DISP_E_EXCEPTION;
}

bool SameMemberName(LPCOLESTR a, LPCOLESTR b) { return win32::EqualNoCase(a, b); }

}  // namespace com
