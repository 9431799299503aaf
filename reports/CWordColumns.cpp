#include "reports/CWordColumns.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordColumns::GetFirst() {
  LPDISPATCH result = nullptr;
  InvokeHelper(100, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordColumns::GetLast() {
  LPDISPATCH result = nullptr;
  InvokeHelper(101, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
