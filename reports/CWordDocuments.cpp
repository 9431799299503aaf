/*
 * Obtains a document from the word processor, new or opened from a file, and hands back its raw
 * dispatch pointer, whose reference the caller attaches to a CWordDocument or releases.
 */
#include "reports/CWordDocuments.h"

#include "mfc/EventSinkMap.h"

LPDISPATCH CWordDocuments::Add(VARIANT* templateName, VARIANT* newTemplate) {
  LPDISPATCH result = nullptr;
  InvokeHelper(11, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT), templateName, newTemplate);
  return result;
}

LPDISPATCH CWordDocuments::Open(VARIANT* fileName, VARIANT* confirmConversions, VARIANT* readOnly, VARIANT* addToRecentFiles, VARIANT* passwordDocument, VARIANT* passwordTemplate, VARIANT* revert, VARIANT* writePasswordDocument, VARIANT* writePasswordTemplate, VARIANT* format) {
  LPDISPATCH result = nullptr;
  // The argument list is variadic, so the type string needs one VTS_VARIANT for each pointer, in
  // order. An argument to be left out still needs a VARIANT, of type VT_ERROR with
  // DISP_E_PARAMNOTFOUND.
  InvokeHelper(12, DISPATCH_METHOD, VT_DISPATCH, &result, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT), fileName, confirmConversions, readOnly, addToRecentFiles, passwordDocument, passwordTemplate, revert, writePasswordDocument, writePasswordTemplate, format);
  return result;
}
