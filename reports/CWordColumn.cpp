#include "reports/CWordColumn.h"

#include "mfc/EventSinkMap.h"

float CWordColumn::GetWidth() {
  float result = 0;
  InvokeHelper(3, DISPATCH_PROPERTYGET, VT_R4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordColumn::SetWidth(float points) {
  InvokeHelper(3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_R4), points);
}

LPDISPATCH CWordColumn::GetNext() {
  LPDISPATCH result = nullptr;
  InvokeHelper(103, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordColumn::GetPrevious() {
  LPDISPATCH result = nullptr;
  InvokeHelper(104, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
