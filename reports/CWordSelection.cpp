/*
 * Selects a stretch by character positions and cuts it to the clipboard; both ends are to be set
 * before the cut, which acts on whatever is selected then.
 */
#include "reports/CWordSelection.h"

#include "mfc/EventSinkMap.h"

void CWordSelection::SetStart(LONG position) {
  InvokeHelper(3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), position);
}

void CWordSelection::SetEnd(LONG position) {
  InvokeHelper(4, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), position);
}

void CWordSelection::Cut() {
  InvokeHelper(119, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
}
