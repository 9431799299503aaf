// A range of a document's text.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordRange : public COleDispatchDriver {
 public:
  CWordRange() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordRange(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void InsertBefore(LPCTSTR text);
  void InsertAfter(LPCTSTR text);
  LONG GetEnd();
  LPDISPATCH ConvertToTable(VARIANT* separator, VARIANT* numRows, VARIANT* numColumns, VARIANT* initialColumnWidth, VARIANT* format, VARIANT* applyBorders, VARIANT* applyShading, VARIANT* applyFont, VARIANT* applyColor, VARIANT* applyHeadingRows, VARIANT* applyLastRow, VARIANT* applyFirstColumn, VARIANT* applyLastColumn, VARIANT* autoFit);
  void Paste();
  LPDISPATCH GetInlineShapes();
  void SetBold(LONG bold);
};
