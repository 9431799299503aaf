#include "reports/CWordBookmark.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordBookmark::GetRange() {
  LPDISPATCH result = nullptr;
  InvokeHelper(1, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
