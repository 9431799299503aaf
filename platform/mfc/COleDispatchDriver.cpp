/*
 * Makes late-bound calls on an automation object and manages the reference to it. InvokeHelper,
 * GetProperty and SetProperty all lead to AfxInvokeDispatchV, which packs the variadic arguments
 * into VARIANTs, calls Invoke, releases the arguments, and then either throws or lets StoreResult
 * convert the result. The driver's other methods decide who owns the interface pointer.
 */
#include "mfc/COleDispatchDriver.h"

#include <vector>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/Variant.h"
#include "mfc/Exceptions.h"

namespace {

// One InvokeHelper argument of kind `vt` taken from the caller's list.
VARIANT TakeArgument(BYTE vt, va_list& args) {
  VARIANT value;
  VariantInit(&value);
  value.vt = vt;
  switch (vt) {
    case VT_I2:
      // C++ promotes a short to int and a float to double in a variadic call, so those are the
      // types that must be read here and for VT_R4.
      value.iVal = static_cast<SHORT>(va_arg(args, int));
      break;
    case VT_I4:
      value.lVal = va_arg(args, LONG);
      break;
    case VT_R4:
      value.fltVal = static_cast<FLOAT>(va_arg(args, double));
      break;
    case VT_R8:
      value.dblVal = va_arg(args, double);
      break;
    case VT_BSTR: {
      const auto* text = va_arg(args, const OLECHAR*);
      // Each VARIANT owns what it holds, whether a new string or an added reference, so the caller
      // can release every argument with VariantClear.
      value.bstrVal = SysAllocString(text != nullptr ? text : u"");
      break;
    }
    case VT_BOOL:
      value.boolVal = va_arg(args, int) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_DISPATCH:
      value.pdispVal = va_arg(args, IDispatch*);
      if (value.pdispVal != nullptr) value.pdispVal->AddRef();
      break;
    case VT_UNKNOWN:
      value.punkVal = va_arg(args, IUnknown*);
      if (value.punkVal != nullptr) value.punkVal->AddRef();
      break;
    case VT_VARIANT: {
      const auto* source = va_arg(args, const VARIANT*);
      // VariantCopy clears its destination first, so the type must go back to VT_EMPTY before the
      // copy. A null source is passed on as an empty VARIANT.
      VariantInit(&value);
      if (source != nullptr) VariantCopy(&value, source);
      break;
    }
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  return value;
}

void StoreResult(VARTYPE vtRet, void* pvRet, VARIANT& result) {
  if (vtRet == VT_EMPTY || pvRet == nullptr) return;
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = result;
    // Ownership has moved to the caller's VARIANT; resetting this one keeps the later VariantClear
    // from freeing the same contents. The caller's VARIANT is overwritten without being cleared.
    VariantInit(&result);
    return;
  }
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT hr = VariantChangeType(&converted, &result, 0, vtRet);
  if (FAILED(hr)) AfxThrowOleException(hr);
  switch (vtRet) {
    case VT_I2:
      *static_cast<SHORT*>(pvRet) = converted.iVal;
      break;
    case VT_I4:
      *static_cast<LONG*>(pvRet) = converted.lVal;
      break;
    case VT_R4:
      *static_cast<FLOAT*>(pvRet) = converted.fltVal;
      break;
    case VT_R8:
      *static_cast<DOUBLE*>(pvRet) = converted.dblVal;
      break;
    // VARIANT_TRUE is -1, so the comparison turns it into a BOOL of 1.
    case VT_BOOL:
      *static_cast<BOOL*>(pvRet) = converted.boolVal != VARIANT_FALSE;
      break;
    case VT_BSTR:
      *static_cast<CString*>(pvRet) = converted.bstrVal != nullptr ? converted.bstrVal : u"";
      break;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(pvRet) = converted.pdispVal;
      // The reference now belongs to the caller, so the VARIANT is emptied before VariantClear
      // could release it.
      converted.pdispVal = nullptr;
      converted.vt = VT_EMPTY;
      break;
    default:
      VariantClear(&converted);
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  VariantClear(&converted);
}

}  // namespace

void AfxInvokeDispatchV(IDispatch* dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                        const BYTE* paramInfo, va_list args) {
  if (dispatch == nullptr) AfxThrowOleException(E_UNEXPECTED);
  std::vector<VARIANT> written;
  va_list taken;
  // Reading from a copy leaves the caller's list where it was, and the caller still has to end it.
  va_copy(taken, args);
  for (const BYTE* kind = paramInfo; kind != nullptr && *kind != 0; ++kind) written.push_back(TakeArgument(*kind, taken));
  va_end(taken);
  // Invoke expects arguments last to first. This is a bitwise copy that shares strings and
  // references with `written`, so only one of the two vectors may be cleared.
  std::vector<VARIANT> reversed(written.rbegin(), written.rend());
  // A property put must name its new value DISPID_PROPERTYPUT, and named arguments come first in
  // the array. Reversal arranges that: index 5 and value x are written as (5, x) and sent as (x,
  // 5), with one named argument.
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO error{};
  const HRESULT hr =
      dispatch->Invoke(dispid, IID_NULL, 0, flags, &params, vtRet == VT_EMPTY ? nullptr : &result, &error, nullptr);
  // Clearing before the result is examined releases the arguments on the failure paths too.
  for (VARIANT& value : reversed) VariantClear(&value);
  if (hr == DISP_E_EXCEPTION) {
    auto* exception = new COleDispatchException(error.scode, error.bstrSource != nullptr ? error.bstrSource : u"",
                                                error.bstrDescription != nullptr ? error.bstrDescription : u"");
    exception->m_wCode = error.wCode;
    // The strings in EXCEPINFO are the caller's to free, which has to happen before the throw.
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    throw exception;
  }
  if (FAILED(hr)) AfxThrowOleException(hr);
  StoreResult(vtRet, pvRet, result);
  VariantClear(&result);
}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this == &other) return *this;
  // The new reference is taken before the old one is dropped. If both drivers hold the same object
  // and `other` only borrows it, releasing first could destroy it.
  if (other.m_lpDispatch != nullptr) other.m_lpDispatch->AddRef();
  ReleaseDispatch();
  m_lpDispatch = other.m_lpDispatch;
  m_bAutoRelease = TRUE;
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR progId, COleException* error) {
  // The previous object is given up before the attempt, so a failure leaves the driver empty.
  ReleaseDispatch();
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) {
    if (error != nullptr) error->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  // With autoRelease FALSE the pointer is only borrowed, and its owner must keep it alive while it
  // is attached.
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH dispatch = m_lpDispatch;
  // No Release happens here; any reference the driver held passes to the caller.
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch != nullptr && m_bAutoRelease) m_lpDispatch->Release();
  // Clearing the pointer makes a repeated call, or the destructor afterwards, do nothing.
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                                      ...) {
  va_list args;
  va_start(args, paramInfo);
  try {
    AfxInvokeDispatchV(m_lpDispatch, dispid, flags, vtRet, pvRet, paramInfo, args);
  } catch (...) {
    // va_end must run in the function that called va_start, so an exception is caught just to end
    // the list and is then rethrown.
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const {
  va_list none{};
  // With a null paramInfo no argument is read from the list.
  AfxInvokeDispatchV(m_lpDispatch, dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, none);
}

void COleDispatchDriver::SetProperty(DISPID dispid, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  // The trailing zero ends the argument description, so exactly one value is taken from the list.
  const BYTE kinds[2] = {static_cast<BYTE>(vtProp), 0};
  try {
    AfxInvokeDispatchV(m_lpDispatch, dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kinds, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
