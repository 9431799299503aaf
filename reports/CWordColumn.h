// One column of a table, its width in points.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordColumn : public COleDispatchDriver {
 public:
  CWordColumn() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordColumn(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  float GetWidth();
  void SetWidth(float points);
  LPDISPATCH GetNext();
  LPDISPATCH GetPrevious();
};
