#include "session/CSelectOption.h"

#include "datafiles/LanguageTexts.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSelectOptionTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectOption;
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 100;
  dialog.items = {
      DialogItemTemplate{Dlg::kLabelId, u"Static", u"", WS_VISIBLE, 0, 7, 4, 286, 8},
      DialogItemTemplate{Dlg::kGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 14, 286, 58},
      DialogItemTemplate{Dlg::kWearableId, u"Button", u"", kRadio | WS_GROUP, 0, 17, 28, 266, 10},
      DialogItemTemplate{Dlg::kCardId, u"Button", u"", kRadio, 0, 17, 42, 266, 10},
      DialogItemTemplate{Dlg::kThirdId, u"Button", u"", kRadio & ~WS_VISIBLE, 0, 17, 56, 266, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON | WS_GROUP, 0, 46, 80, 100, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 154, 80, 100, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

CSelectOption::CSelectOption(CWnd* parent, int mode) : CDialog(IDD, parent), m_nMode(mode) {
  static const bool registered = (RegisterSelectOptionTemplate(), true);
  (void)registered;
}

BOOL CSelectOption::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2730));
  SetDlgItemText(kWearableId, LoadLangString(2757));
  SetDlgItemText(kCardId, LoadLangString(676));
  SetDlgItemText(kGroupId, LoadLangString(2700));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  CheckRadioButton(kWearableId, kThirdId, m_nOption == kMemoryCard ? kCardId : kWearableId);
  return TRUE;
}

void CSelectOption::OnOK() {
  const int checked = GetCheckedRadioButton(kWearableId, kThirdId);
  m_nOption = checked == 0 ? -1 : checked - kWearableId;
  CDialog::OnOK();
}
