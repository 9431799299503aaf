// The application's options: the three proofing switches a report turns off while it writes.
// A wrapper of one automation interface: each member is one late-bound
// call by the word processor's dispatch id; a failing call throws the
// automation exception (COleDispatchException*).
#pragma once

#include "mfc/COleDispatchDriver.h"

class CWordOptions : public COleDispatchDriver {
 public:
  CWordOptions() = default;
  // Takes over the reference of `dispatch`.
  explicit CWordOptions(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}

  BOOL GetCheckSpellingAsYouType();
  void SetCheckSpellingAsYouType(BOOL value);
  BOOL GetCheckGrammarAsYouType();
  void SetCheckGrammarAsYouType(BOOL value);
  BOOL GetCheckGrammarWithSpelling();
  void SetCheckGrammarWithSpelling(BOOL value);
};
