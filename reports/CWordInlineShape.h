// One picture in a document's text, its size in points.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordInlineShape : public COleDispatchDriver {
 public:
  CWordInlineShape() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordInlineShape(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void SetHeight(float points);
  void SetWidth(float points);
};
