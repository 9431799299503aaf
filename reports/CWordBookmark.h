// One bookmark of a document.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordBookmark : public COleDispatchDriver {
 public:
  CWordBookmark() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordBookmark(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH GetRange();
};
