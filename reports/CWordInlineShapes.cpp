/*
 * Counts a range's pictures and fetches one by position, its reference passing to the caller.
 */
#include "reports/CWordInlineShapes.h"

#include "mfc/EventSinkMap.h"

LONG CWordInlineShapes::GetCount() {
  LONG result = 0;
  InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordInlineShapes::Item(LONG index) {
  LPDISPATCH result = nullptr;
  // The collection counts from 1, so a loop runs from 1 to GetCount() inclusive.
  InvokeHelper(0, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_I4), index);
  return result;
}
