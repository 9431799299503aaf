/*
 * Gives access to a table's columns and single cells, each returned with a reference the caller
 * takes over.
 */
#include "reports/CWordTable.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordTable::GetColumns() {
  LPDISPATCH result = nullptr;
  InvokeHelper(100, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LPDISPATCH CWordTable::Cell(LONG row, LONG column) {
  LPDISPATCH result = nullptr;
  // Row comes before column and both count from 1, so the top left cell is (1, 1).
  InvokeHelper(17, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), row, column);
  return result;
}
