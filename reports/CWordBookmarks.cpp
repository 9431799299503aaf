#include "reports/CWordBookmarks.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordBookmarks::Item(VARIANT* index) {
  LPDISPATCH result = nullptr;
  InvokeHelper(0, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_VARIANT), index);
  return result;
}
