#include "reports/CWordApplication.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordApplication::GetDocuments() {
  LPDISPATCH result = nullptr;
  InvokeHelper(6, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordApplication::GetOptions() {
  LPDISPATCH result = nullptr;
  InvokeHelper(93, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordApplication::GetSelection() {
  LPDISPATCH result = nullptr;
  InvokeHelper(5, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordApplication::GetActiveWindow() {
  LPDISPATCH result = nullptr;
  InvokeHelper(4, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordApplication::SetVisible(BOOL visible) {
  InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BOOL), visible);
}

void CWordApplication::SetWindowState(LONG state) {
  InvokeHelper(91, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), state);
}

void CWordApplication::Quit(VARIANT* saveChanges, VARIANT* originalFormat, VARIANT* routeDocument) {
  InvokeHelper(1105, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT VTS_VARIANT), saveChanges, originalFormat, routeDocument);
}
