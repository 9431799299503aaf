// A table's columns.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordColumns : public COleDispatchDriver {
 public:
  CWordColumns() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordColumns(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH GetFirst();
  LPDISPATCH GetLast();
};
