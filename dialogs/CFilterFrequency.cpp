#include "dialogs/CFilterFrequency.h"

#include "datafiles/LanguageTexts.h"

CFilterFrequency::CFilterFrequency(ISettingsEditorOwner* owner, int filterKind)
    : CSettingsEditor(IDD, owner), FilterKind(filterKind) {
  static const bool registered = (RegisterTemplate(IDD), true);
  (void)registered;
  ShowsTwo = FilterKind >= 2;
}

void CFilterFrequency::NameItems() {
  SetDlgItemText(kValue1LabelId, ShowsTwo ? u"LCF" : u"CF");
  SetDlgItemText(kValue2LabelId, u"HCF");
}
