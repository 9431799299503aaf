// A table of a document.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordTable : public COleDispatchDriver {
 public:
  CWordTable() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordTable(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH GetColumns();
  LPDISPATCH Cell(LONG row, LONG column);
};
