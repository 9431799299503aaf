// The client's side of an automation object: one IDispatch held with
// automatic release, and late-bound calls by dispatch id whose arguments
// are described by VTS_ byte strings (mfc/EventSinkMap.h).
#pragma once

#include <cstdarg>

#include "com/Dispatch.h"
#include "mfc/CString.h"

class COleException;

// A late-bound call on `dispatch`: the arguments described by `paramInfo`
// taken from `args`, the result converted to `vtRet` into *pvRet (a VT_BSTR
// result into a CString, VT_DISPATCH with its reference). A member that
// reported an exception throws COleDispatchException*, any other failure
// COleException*.
void AfxInvokeDispatchV(IDispatch* dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                        const BYTE* paramInfo, va_list args);

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  // Takes over the reference of `dispatch`.
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // Makes the object of a ProgID; FALSE (with the reason in *error when
  // given) when it cannot be made.
  BOOL CreateDispatch(LPCTSTR progId, COleException* error = nullptr);
  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...);
  void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dispid, VARTYPE vtProp, ...);

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
