/*
 * Scrolls the window vertically to a percentage of the document's length, 0 being the top.
 */
#include "reports/CWordWindow.h"

#include "mfc/EventSinkMap.h"

void CWordWindow::SetVerticalPercentScrolled(LONG percent) {
  InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), percent);
}
