#include "session/CPauseMode.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogParts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextPeriodOutOfRange = 2614;

void RegisterPauseModeTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CPauseMode;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 110;
  dialog.items = {
      DialogItemTemplate{Dlg::kNoteId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 5, 206, 18},
      DialogItemTemplate{Dlg::kGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 26, 206, 56},
      DialogItemTemplate{Dlg::kStandardId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 15, 38, 90, 10},
      DialogItemTemplate{Dlg::kAutomaticId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 110, 38, 90, 10},
      DialogItemTemplate{Dlg::kPeriodLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 15, 58, 110, 10},
      DialogItemTemplate{Dlg::kPeriodId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_GROUP, 0, 128, 56, 50,
                         13},
      DialogItemTemplate{Dlg::kSecondsId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 182, 58, 25, 10},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 97, 89, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 159, 89, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPauseMode, CDialog)
  ON_BN_CLICKED(CPauseMode::kAutomaticId, &CPauseMode::OnAutomatic)
  ON_BN_CLICKED(CPauseMode::kStandardId, &CPauseMode::OnStandard)
  ON_MESSAGE(WM_HELP, &CPauseMode::OnHelpRequest)
END_MESSAGE_MAP()

CPauseMode::CPauseMode(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterPauseModeTemplate(), true);
  (void)registered;
}

void CPauseMode::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPeriodId, m_period);
  DDX_Text(pDX, kNoteId, m_strNote);
  DDX_Radio(pDX, kStandardId, m_nMode);
}

BOOL CPauseMode::OnInitDialog() {
  SetWindowText(LoadLangString(2772));
  SetDialogTexts(*this, {{kGroupId, 2773},  {kStandardId, 1073}, {kAutomaticId, 1124},
                                       {kPeriodLabelId, 2611}, {kSecondsId, 1134}, {IDOK, 1002},
                                       {IDCANCEL, 1003}});
  m_nMode = GlobalOptions.Auto_Pause == 1 ? 1 : 0;
  CDialog::OnInitDialog();
  if (m_nMode == 1) {
    OnAutomatic();
  } else {
    OnStandard();
  }
  return TRUE;
}

// The stored period comes back, not the last one typed.
void CPauseMode::OnAutomatic() {
  m_period.EnableWindow(TRUE);
  m_period.SetValue(GlobalOptions.Auto_Pause_Period);
}

void CPauseMode::OnStandard() {
  m_period.EnableWindow(FALSE);
  m_period.SetWindowText(_T(""));
}

void CPauseMode::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_nMode == 1) {
    const double period = m_period.GetValue();
    if (period < kShortestPeriod || period > kLongestPeriod) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextPeriodOutOfRange), MB_OK | MB_ICONWARNING);
      return;
    }
    GlobalOptions.Auto_Pause_Period = static_cast<float>(period);
    GlobalOptions.Auto_Pause = 1;
  } else {
    GlobalOptions.Auto_Pause = 0;
  }
  EndDialog(IDOK);
}
