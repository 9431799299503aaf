/*
 * Styles a paragraph and gives access to its text as a range, whose reference the caller takes
 * over.
 */
#include "reports/CWordParagraph.h"

#include "mfc/EventSinkMap.h"

void CWordParagraph::SetStyle(VARIANT* style) {
  // The style is a VARIANT because the property accepts a name or a built-in style's number.
  InvokeHelper(100, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT), style);
}

LPDISPATCH CWordParagraph::GetRange() {
  LPDISPATCH result = nullptr;
  InvokeHelper(0, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
