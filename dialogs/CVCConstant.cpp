#include "dialogs/CVCConstant.h"

#include "datafiles/LanguageTexts.h"

CVCConstant::CVCConstant(ISettingsEditorOwner* owner, int mode) : CSettingsEditor(IDD, owner), Mode(mode) {
  static const bool registered = (RegisterTemplate(IDD), true);
  (void)registered;
  ShowsTwo = Mode != 0;
}

void CVCConstant::NameItems() {
  if (!ShowsTwo) return;
  SetDlgItemText(kValue1LabelId, LoadLangString(1418));
  SetDlgItemText(kValue2LabelId, LoadLangString(1419));
}
