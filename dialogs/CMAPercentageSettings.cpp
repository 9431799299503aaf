/*
 * Shows a target percentage and a period in seconds for editing, starting from the public members
 * the caller has preset. OnInitDialog copies the members into the controls, and OnOK copies them
 * back only after the target has passed its range check, so a refusal or a cancel leaves them as
 * they were.
 */
#include "dialogs/CMAPercentageSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kPercentageSettingsHelpContext = 114;

void RegisterPercentageSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using S = CMAPercentageSettings;
  // UDS_AUTOBUDDY pairs the spin with the control just before it in the template, so the period
  // edit must stay directly ahead of it in the list. UDS_SETBUDDYINT then writes the spin's
  // position into that edit.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 90;
  dialog.items = {
      DialogItemTemplate{S::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 7, 206, 10},
      DialogItemTemplate{S::kTargetLabelId, u"Static", u"", kLabel, 0, 7, 26, 150, 10},
      DialogItemTemplate{S::kTargetId, u"Edit", u"", kEdit, 0, 160, 24, 50, 13},
      DialogItemTemplate{S::kPeriodLabelId, u"Static", u"", kLabel, 0, 7, 46, 150, 10},
      DialogItemTemplate{S::kPeriodEditId, u"Edit", u"", kEdit | ES_NUMBER, 0, 160, 44, 40, 13},
      DialogItemTemplate{S::kPeriodSpinId, UPDOWN_CLASS, u"", kSpin, 0, 200, 44, 10, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 96, 70, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 158, 70, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CMAPercentageSettings::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CMAPercentageSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CMAPercentageSettings::OnHelpRequest)
END_MESSAGE_MAP()

CMAPercentageSettings::CMAPercentageSettings(CWnd* parent, int controlId)
    : CDialog(IDD, parent), m_controlId(controlId) {
  static const bool registered = (RegisterPercentageSettingsTemplate(), true);
  (void)registered;
}

BOOL CMAPercentageSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // There is no data exchange here, so the two control members are attached by hand, before the
  // calls below that fill them.
  m_target.SubclassDlgItem(kTargetId, this);
  m_periodSpin.SubclassDlgItem(kPeriodSpinId, this);
  SetWindowText(LoadLangString(1078));
  CString line;
  line.Format(u"%s: %d", LoadLangString(1447).GetString(), m_controlId);
  SetDlgItemText(kInstrumentLabelId, line);
  SetDlgItemText(kTargetLabelId, LoadLangString(2097) + u" (%)");
  SetDlgItemText(kPeriodLabelId, LoadLangString(2098));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  m_target.SetValue(TargetValue);
  m_periodSpin.SetRange32(kShortestPeriod, kLongestPeriod);
  // The fraction is cut off and the low 16 bits are kept: 10.7 shows as 10. The range is set first
  // because the spin limits a position to it, so 0 shows as 1.
  m_periodSpin.SetPos32(static_cast<int>(Period) & 0xFFFF);
  if (AutomaticStep == 0) EnableDlgItems(*this, {kPeriodSpinId, kPeriodEditId}, false);
  return TRUE;
}

void CMAPercentageSettings::OnOK() {
  const double target = m_target.GetValue();
  // Both ends are allowed: 0 and 100 pass, 100.5 is refused and the box stays open.
  if (target < 0.0 || target > kHighestTarget) {
    ::MessageBox(m_hWnd, LoadLangString(2096), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  TargetValue = target;
  // With AutomaticStep at 0 the period controls are disabled and Period keeps the value handed in,
  // fraction included.
  if (AutomaticStep == 1) Period = m_periodSpin.GetPos32();
  EndDialog(IDOK);
}

LRESULT CMAPercentageSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kPercentageSettingsHelpContext); }
