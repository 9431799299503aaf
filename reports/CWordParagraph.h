// One paragraph of a document.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordParagraph : public COleDispatchDriver {
 public:
  CWordParagraph() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordParagraph(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void SetStyle(VARIANT* style);
  LPDISPATCH GetRange();
};
