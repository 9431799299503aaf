// com::DispatchCall: one IDispatch::Invoke as a member handler sees it, with
// the arguments in their written order.
#pragma once

#include "com/Dispatch.h"

#define DISP_E_NONAMEDARGS static_cast<HRESULT>(0x80020007L)

namespace com {

class DispatchCall {
 public:
  DispatchCall(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr)
      : flags_(flags), params_(params), result_(result), argErr_(argErr) {}

  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or a
  // combination, as the caller passed them.
  WORD Flags() const { return flags_; }
  bool IsPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
  // The positional arguments, without the value of a property put.
  UINT ArgCount() const;
  // Argument `index` (0 = leftmost) converted to `vt` into *value, which the
  // caller clears. DISP_E_PARAMNOTFOUND when there is no such argument,
  // DISP_E_TYPEMISMATCH (with its position in rgvarg given to the caller
  // through argErr) when it does not convert.
  HRESULT Arg(UINT index, VARTYPE vt, VARIANT* value) const;
  // Whether argument `index` was left out: not passed, or passed as the
  // variant for a missing optional argument (VT_ERROR, DISP_E_PARAMNOTFOUND).
  bool ArgMissing(UINT index) const;
  HRESULT ArgLong(UINT index, LONG* value) const;
  HRESULT ArgDouble(UINT index, DOUBLE* value) const;
  // The caller frees the text.
  HRESULT ArgText(UINT index, BSTR* value) const;
  // Argument `index` passed by reference for the member to read and write:
  // either VT_BYREF | vt, or VT_BYREF | VT_VARIANT, whose variant is changed
  // to `vt` first. *target points at the value. DISP_E_PARAMNOTFOUND or
  // DISP_E_TYPEMISMATCH (with argErr) as Arg.
  HRESULT ArgByRef(UINT index, VARTYPE vt, void** target) const;
  // The value of a property put (the DISPID_PROPERTYPUT argument) converted
  // to `vt`.
  HRESULT PutValue(VARTYPE vt, VARIANT* value) const;
  // Hands the result to the caller, which owns it then; ignored when the
  // caller asked for none.
  void SetResult(const VARIANT& value);

 private:
  const VARIANT* Positional(UINT index) const;
  HRESULT Convert(const VARIANT* source, UINT position, VARTYPE vt, VARIANT* value) const;

  WORD flags_;
  DISPPARAMS* params_;
  VARIANT* result_;
  UINT* argErr_;
};

// Shapes the outcome of a handler into Invoke's: a failure that is not
// already a dispatch error becomes DISP_E_EXCEPTION, with the thread's error
// object (if any) and the code moved into *excepInfo, when the caller gave
// one.
HRESULT DispatchResult(HRESULT hr, EXCEPINFO* excepInfo);

// Matches member names without regard to case, as automation does.
bool SameMemberName(LPCOLESTR a, LPCOLESTR b);

}  // namespace com
