/*
 * Asks for a period as a whole number and accepts it from 0 to kMaxPeriod. The caller may set
 * m_nPeriod before DoModal; OnInitDialog shows it in the edit field, and OnOK reads it back and
 * checks it before closing.
 */
#include "clients/CInactivitySetting.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kInactivitySettingHelpContext = 5;

void RegisterInactivitySettingTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 185;
  dialog.cy = 95;
  dialog.items = {
      DialogItemTemplate{CInactivitySetting::kLabelId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 10, 171, 20},
      DialogItemTemplate{CInactivitySetting::kPeriodId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_CENTER, 0, 62, 38, 60, 13},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 35, 72, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 100, 72, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CInactivitySetting::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CInactivitySetting, CDialog)
  ON_MESSAGE(WM_HELP, &CInactivitySetting::OnHelpRequest)
END_MESSAGE_MAP()

CInactivitySetting::CInactivitySetting(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterInactivitySettingTemplate(), true);
  (void)registered;
}

void CInactivitySetting::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kPeriodId, m_nPeriod);
}

BOOL CInactivitySetting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(112));
  SetDlgItemText(kLabelId, LoadLangString(498));
  // Only the OK button's caption is replaced; Cancel keeps the one from the template.
  SetDlgItemText(IDOK, LoadLangString(1002));
  UpdateData(FALSE);
  return TRUE;
}

void CInactivitySetting::OnOK() {
  // Fails when the field holds no valid number; the dialog then stays open for another try.
  if (!UpdateData(TRUE)) return;
  // Both limits are allowed. UpdateData has already stored the number in m_nPeriod, so a refused
  // value stays there, and the member should be used just after IDOK.
  if (m_nPeriod < 0 || m_nPeriod > kMaxPeriod) {
    ShowAppMessage(m_hWnd, LoadLangString(115), MB_OK | MB_ICONINFORMATION);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CInactivitySetting::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  // Opens the topic for help on a window or control, not on a menu item.
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kInactivitySettingHelpContext);
  return TRUE;
}
