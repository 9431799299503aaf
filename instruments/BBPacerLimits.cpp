/*
 * Range checks that pass a good value silently and send a bad one through Refuse, so a dialog can
 * stop on the first false.
 */
#include "instruments/BBPacerLimits.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogItems.h"

namespace bbeat {

void Refuse(CDialog& dialog, CNumEdit& edit, const CString& text) {
  RefuseEditValue(dialog, edit, text, MB_ICONWARNING);
}

bool CheckBase(CDialog& dialog, CNumEdit& edit, double value) {
  if (value >= kLowestBase && value <= kHighestBase) return true;
  // The bounds in this text are typed out, so they have to change together with kLowestBase and
  // kHighestBase.
  Refuse(dialog, edit, FormatMessageText(LoadLangString(1290), {100LL, 1000LL}));
  return false;
}

bool CheckBeat(CDialog& dialog, CNumEdit& edit, double value) {
  // Zero is refused although the text names it as the lower bound; 45 itself passes.
  if (value > 0 && value <= kHighestBeat) return true;
  Refuse(dialog, edit, FormatMessageText(LoadLangString(1291), {0LL, 45LL}));
  return false;
}

bool CheckTime(CDialog& dialog, CNumEdit& edit, double value, int highest) {
  if (value > 0 && value <= highest) return true;
  CString text;
  text.Format(u"%s %d y %d.", LoadLangString(6118).GetString(), 0, highest);
  Refuse(dialog, edit, text);
  return false;
}

}  // namespace bbeat
