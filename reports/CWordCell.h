// One cell of a table.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordCell : public COleDispatchDriver {
 public:
  CWordCell() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordCell(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void Merge(LPDISPATCH mergeTo);
};
