/*
 * Reads and writes application-wide switches, each getter and setter pair sharing one dispatch id.
 * The settings are not tied to a document, so a caller that wants to restore one must read it
 * before changing it.
 */
#include "reports/CWordOptions.h"

#include "mfc/EventSinkMap.h"

BOOL CWordOptions::GetCheckSpellingAsYouType() {
  BOOL result = FALSE;
  // VT_BOOL makes the helper turn the automation boolean, where true is -1, into a plain BOOL of 0
  // or 1.
  InvokeHelper(276, DISPATCH_PROPERTYGET, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordOptions::SetCheckSpellingAsYouType(BOOL value) {
  // The same id as the getter; only the property-put flag makes this a write.
  InvokeHelper(276, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BOOL), value);
}

BOOL CWordOptions::GetCheckGrammarAsYouType() {
  BOOL result = FALSE;
  InvokeHelper(277, DISPATCH_PROPERTYGET, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordOptions::SetCheckGrammarAsYouType(BOOL value) {
  InvokeHelper(277, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BOOL), value);
}

BOOL CWordOptions::GetCheckGrammarWithSpelling() {
  BOOL result = FALSE;
  InvokeHelper(285, DISPATCH_PROPERTYGET, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CWordOptions::SetCheckGrammarWithSpelling(BOOL value) {
  InvokeHelper(285, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BOOL), value);
}
