// A document open in the word processor.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"
#include "mfc/CString.h"

class CWordDocument : public COleDispatchDriver {
 public:
  CWordDocument() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordDocument(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  void Save();
  void Close(VARIANT* saveChanges, VARIANT* originalFormat, VARIANT* routeDocument);
  LPDISPATCH GetBookmarks();
  LPDISPATCH GetParagraphs();
  LPDISPATCH GetPageSetup();
  CString GetFullName();
};
