/*
 * Reaches the paragraph at the document's end, handing its reference to the caller for a
 * CWordParagraph.
 */
#include "reports/CWordParagraphs.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordParagraphs::GetLast() {
  LPDISPATCH result = nullptr;
  InvokeHelper(4, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}
