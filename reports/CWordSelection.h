// The application's selection in the active document.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordSelection : public COleDispatchDriver {
 public:
  CWordSelection() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordSelection(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void SetStart(LONG position);
  void SetEnd(LONG position);
  void Cut();
};
