// A document's paragraphs.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordParagraphs : public COleDispatchDriver {
 public:
  CWordParagraphs() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordParagraphs(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH GetLast();
};
