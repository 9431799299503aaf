/*
 * Edits a stretch of document text: inserts around it, pastes over it, formats it or turns it into
 * a table. The objects it yields, a table or the pictures inside, come back as raw dispatch
 * pointers whose references pass to the caller.
 */
#include "reports/CWordRange.h"

#include "mfc/EventSinkMap.h"

void CWordRange::InsertBefore(LPCTSTR text) {
  // VTS_BSTR takes an ordinary string pointer; the helper makes the BSTR for the call and frees it
  // afterwards.
  InvokeHelper(102, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BSTR), text);
}

void CWordRange::InsertAfter(LPCTSTR text) {
  InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BSTR), text);
}

LONG CWordRange::GetEnd() {
  LONG result = 0;
  InvokeHelper(4, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordRange::ConvertToTable(VARIANT* separator, VARIANT* numRows, VARIANT* numColumns, VARIANT* initialColumnWidth, VARIANT* format, VARIANT* applyBorders, VARIANT* applyShading, VARIANT* applyFont, VARIANT* applyColor, VARIANT* applyHeadingRows, VARIANT* applyLastRow, VARIANT* applyFirstColumn, VARIANT* applyLastColumn, VARIANT* autoFit) {
  LPDISPATCH result = nullptr;
  // Arguments are matched to the type string by position alone, so adding or moving one means
  // changing both lists together.
  InvokeHelper(162, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT), separator, numRows, numColumns, initialColumnWidth, format, applyBorders, applyShading, applyFont, applyColor, applyHeadingRows, applyLastRow, applyFirstColumn, applyLastColumn, autoFit);
  return result;
}

// Takes what the clipboard holds at that moment, so the copy or cut must come first.
void CWordRange::Paste() {
  InvokeHelper(121, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
}

LPDISPATCH CWordRange::GetInlineShapes() {
  LPDISPATCH result = nullptr;
  InvokeHelper(319, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordRange::SetBold(LONG bold) {
  // A LONG and not a BOOL, because the property also has values for mixed and toggled text.
  InvokeHelper(130, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), bold);
}
