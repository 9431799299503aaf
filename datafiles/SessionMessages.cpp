/*
 * Builds each numbered warning in the shared g_strMessage, overwriting its previous text, before
 * ShowOwned displays that same string.
 */
#include "datafiles/SessionMessages.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"

namespace {

void ShowOwned(HWND owner) { ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONWARNING); }

}  // namespace

void ShowSessionWarning(HWND owner, int textNumber) {
  g_strMessage = LoadLangString(textNumber);
  ShowOwned(owner);
}

void ShowSessionWarningWithName(HWND owner, int textNumber, const CString& name) {
  g_strMessage = LoadLangString(textNumber) + name;
  ShowOwned(owner);
}

void ShowSessionWarningFormatted(HWND owner, int textNumber, const CString& insert) {
  // The loaded text is itself the format, so its only conversion must be one string insert;
  // percent signs inside insert are copied unchanged.
  g_strMessage.Format(LoadLangString(textNumber), insert.GetString());
  ShowOwned(owner);
}
