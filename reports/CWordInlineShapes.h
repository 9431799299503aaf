// The pictures of a range.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordInlineShapes : public COleDispatchDriver {
 public:
  CWordInlineShapes() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordInlineShapes(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LONG GetCount();
  LPDISPATCH Item(LONG index);
};
