/*
 * Resizes a picture through two property puts in points, 72 to the inch, so two inches are 144.
 */
#include "reports/CWordInlineShape.h"

#include "mfc/EventSinkMap.h"

void CWordInlineShape::SetHeight(float points) {
  // The float travels through the variadic call as a double; VTS_R4 makes the helper narrow it
  // again.
  InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_R4), points);
}

void CWordInlineShape::SetWidth(float points) {
  InvokeHelper(9, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_R4), points);
}
