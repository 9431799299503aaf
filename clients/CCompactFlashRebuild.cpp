/*
 * Lets the user choose between updating and creating with two radio buttons, and hands the choice
 * back in m_nRebuildMode. The constructor registers the dialog's template, OnInitDialog fills in
 * the captions and the current choice, and OnOK reads the choice before closing. The caller reads
 * the member after DoModal returns IDOK.
 */
#include "clients/CCompactFlashRebuild.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kRebuildHelpContext = 60;

void RegisterRebuildTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 230;
  dialog.cy = 92;
  // The order and the WS_GROUP flags matter: the first radio button opens a group and IDOK opens
  // the next, so the two radio buttons exclude each other and DDX_Radio counts just them.
  dialog.items = {
      DialogItemTemplate{CCompactFlashRebuild::kGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 216, 52},
      DialogItemTemplate{CCompactFlashRebuild::kUpdateId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 15, 20, 200, 12},
      DialogItemTemplate{CCompactFlashRebuild::kCreateId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 15, 38,
                         200, 12},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 55, 68, 55, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 120, 68, 55, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCompactFlashRebuild::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCompactFlashRebuild, CDialog)
  ON_MESSAGE(WM_HELP, &CCompactFlashRebuild::OnHelpRequest)
END_MESSAGE_MAP()

CCompactFlashRebuild::CCompactFlashRebuild(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterRebuildTemplate(), true);
  (void)registered;
}

void CCompactFlashRebuild::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The value is the index within the group: kUpdateId selected gives 0 (kUpdateMode), kCreateId
  // gives 1 (kCreateMode).
  DDX_Radio(pDX, kUpdateId, m_nRebuildMode);
}

BOOL CCompactFlashRebuild::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(677));
  SetDlgItemText(kGroupId, LoadLangString(683));
  SetDlgItemText(kUpdateId, LoadLangString(684));
  SetDlgItemText(kCreateId, LoadLangString(685));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  UpdateData(FALSE);
  return TRUE;
}

void CCompactFlashRebuild::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

LRESULT CCompactFlashRebuild::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  // Help asked for on a menu item comes with another context type and opens nothing here.
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kRebuildHelpContext);
  return TRUE;
}
