/*
 * Reads and writes a document's page settings as plain numbers of the word processor's own
 * enumerations, each property using one id for both directions.
 */
#include "reports/CWordPageSetup.h"

#include "mfc/EventSinkMap.h"

LONG CWordPageSetup::GetPaperSize() {
  LONG result = 0;
  InvokeHelper(120, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordPageSetup::SetPaperSize(LONG paper) {
  // The number goes out as given, with no range check here; a refused value surfaces as the
  // automation exception.
  InvokeHelper(120, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), paper);
}

LONG CWordPageSetup::GetOrientation() {
  LONG result = 0;
  InvokeHelper(107, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordPageSetup::SetOrientation(LONG orientation) {
  InvokeHelper(107, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), orientation);
}
