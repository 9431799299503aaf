// The application's Documents collection.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordDocuments : public COleDispatchDriver {
 public:
  CWordDocuments() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordDocuments(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  LPDISPATCH Add(VARIANT* templateName, VARIANT* newTemplate);
  LPDISPATCH Open(VARIANT* fileName, VARIANT* confirmConversions, VARIANT* readOnly, VARIANT* addToRecentFiles, VARIANT* passwordDocument, VARIANT* passwordTemplate, VARIANT* revert, VARIANT* writePasswordDocument, VARIANT* writePasswordTemplate, VARIANT* format);
};
