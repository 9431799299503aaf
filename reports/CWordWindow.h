// The application's window.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordWindow : public COleDispatchDriver {
 public:
  CWordWindow() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordWindow(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void SetVerticalPercentScrolled(LONG percent);
};
