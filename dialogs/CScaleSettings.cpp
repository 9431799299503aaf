#include "dialogs/CScaleSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterScaleSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using S = CScaleSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 170;
  dialog.cy = 84;
  dialog.items = {
      DialogItemTemplate{S::kAutomaticId, u"Button", u"", kCheckBox, 0, 7, 7, 156, 10},
      DialogItemTemplate{S::kMinimumLabelId, u"Static", u"", kLabel, 0, 7, 24, 76, 8},
      DialogItemTemplate{S::kMinimumId, u"Edit", u"", kEdit, 0, 7, 34, 76, 13},
      DialogItemTemplate{S::kMaximumLabelId, u"Static", u"", kLabel, 0, 87, 24, 76, 8},
      DialogItemTemplate{S::kMaximumId, u"Edit", u"", kEdit, 0, 87, 34, 76, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 51, 62, 54, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 109, 62, 54, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScaleSettings::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CScaleSettings, CDialog)
  ON_BN_CLICKED(CScaleSettings::kAutomaticId, &CScaleSettings::OnAutomatic)
  ON_MESSAGE(WM_HELP, &CScaleSettings::OnHelpRequest)
END_MESSAGE_MAP()

CScaleSettings::CScaleSettings(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterScaleSettingsTemplate(), true);
  (void)registered;
}

void CScaleSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMinimumId, m_minimumEdit);
  DDX_Control(pDX, kMaximumId, m_maximumEdit);
  DDX_Control(pDX, kAutomaticId, m_automaticBox);
}

BOOL CScaleSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2580));
  SetDialogTexts(*this, {{kAutomaticId, 1040}, {kMinimumLabelId, 1410}, {kMaximumLabelId, 1411}, {IDOK, 1002},
                         {IDCANCEL, 1003}});
  m_automaticBox.SetCheck(m_automatic ? BST_CHECKED : BST_UNCHECKED);
  ShowValues();
  return TRUE;
}

// With automatic scaling the edits are empty and locked; without, they
// show the stored values.
void CScaleSettings::ShowValues() {
  const bool automatic = m_automatic != 0;
  if (automatic) {
    m_minimumEdit.SetWindowText(_T(""));
    m_maximumEdit.SetWindowText(_T(""));
  } else {
    m_minimumEdit.SetValue(m_minimum);
    m_maximumEdit.SetValue(m_maximum);
  }
  EnableDlgItems(*this, {kMinimumId, kMaximumId}, !automatic);
}

void CScaleSettings::OnAutomatic() {
  m_automatic = m_automaticBox.GetCheck() == BST_CHECKED;
  ShowValues();
}

void CScaleSettings::OnOK() {
  m_automatic = m_automaticBox.GetCheck() == BST_CHECKED;
  if (!m_automatic) {
    m_maximum = m_maximumEdit.GetValue();
    m_minimum = m_minimumEdit.GetValue();
    if (m_minimum >= m_maximum || m_minimum < -kScaleLimit || m_maximum > kScaleLimit) {
      CString range = LoadLangString(2581);
      range.Replace(_T("%1!d!"), _T("-1000000"));
      range.Replace(_T("%2!d!"), _T("1000000"));
      ShowAppMessage(m_hWnd, LoadLangString(755) + _T(" ") + range, MB_OK | MB_ICONWARNING);
      return;
    }
  }
  EndDialog(IDOK);
}

LRESULT CScaleSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
