// A document's bookmarks.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordBookmarks : public COleDispatchDriver {
 public:
  CWordBookmarks() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordBookmarks(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH Item(VARIANT* index);
};
