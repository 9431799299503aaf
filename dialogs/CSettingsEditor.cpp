#include "dialogs/CSettingsEditor.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

CSettingsEditor::CSettingsEditor(UINT templateId, ISettingsEditorOwner* owner)
    : CDialog(templateId), m_owner(owner), m_templateId(templateId) {}

void CSettingsEditor::RegisterTemplate(UINT templateId) {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 180;
  dialog.cy = 70;
  dialog.items = {
      DialogItemTemplate{kValue1LabelId, u"Static", u"", kLabel, 0, 7, 9, 90, 10},
      DialogItemTemplate{kValue1Id, u"Edit", u"", kEdit | ES_READONLY, 0, 100, 7, 70, 13},
      DialogItemTemplate{kValue2LabelId, u"Static", u"", kLabel, 0, 7, 27, 90, 10},
      DialogItemTemplate{kValue2Id, u"Edit", u"", kEdit | ES_READONLY, 0, 100, 25, 70, 13},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 118, 50, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(templateId), std::move(dialog));
}

bool CSettingsEditor::Open(CWnd* parent) {
  if (!Create(m_templateId, parent)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CSettingsEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  NameItems();
  CString value;
  value.Format(u"%G", static_cast<double>(Value1));
  SetDlgItemText(kValue1Id, value);
  value.Format(u"%G", static_cast<double>(Value2));
  SetDlgItemText(kValue2Id, value);
  ShowDlgItems(*this, {kValue2Id, kValue2LabelId}, ShowsTwo);
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

void CSettingsEditor::Close() {
  if (m_owner) m_owner->ClearEditorDialog();
  m_owner = nullptr;
  DestroyWindow();
}

void CSettingsEditor::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}
