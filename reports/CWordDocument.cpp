#include "reports/CWordDocument.h"

#include "mfc/EventSinkMap.h"

void CWordDocument::Save() {
  InvokeHelper(108, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
}

void CWordDocument::Close(VARIANT* saveChanges, VARIANT* originalFormat, VARIANT* routeDocument) {
  InvokeHelper(1105, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT VTS_VARIANT), saveChanges, originalFormat, routeDocument);
}

LPDISPATCH CWordDocument::GetBookmarks() {
  LPDISPATCH result = nullptr;
  InvokeHelper(4, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordDocument::GetParagraphs() {
  LPDISPATCH result = nullptr;
  InvokeHelper(16, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordDocument::GetPageSetup() {
  LPDISPATCH result = nullptr;
  InvokeHelper(1101, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

CString CWordDocument::GetFullName() {
  CString result;
  InvokeHelper(1001, DISPATCH_PROPERTYGET, VT_BSTR, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
