// A document's page: paper size and orientation.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordPageSetup : public COleDispatchDriver {
 public:
  CWordPageSetup() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordPageSetup(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LONG GetPaperSize();
  void SetPaperSize(LONG paper);
  LONG GetOrientation();
  void SetOrientation(LONG orientation);
};
