// The word processor's application object.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordApplication : public COleDispatchDriver {
 public:
  CWordApplication() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordApplication(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH GetDocuments();
  LPDISPATCH GetOptions();
  LPDISPATCH GetSelection();
  LPDISPATCH GetActiveWindow();
  void SetVisible(BOOL visible);
  void SetWindowState(LONG state);
  void Quit(VARIANT* saveChanges, VARIANT* originalFormat, VARIANT* routeDocument);
};
