#include "dialogs/CBatteryLevel.h"

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kRefreshPeriodMs = 125;
constexpr int kNoReading = -1;
constexpr COLORREF kGreen = RGB(0, 143, 0);
constexpr COLORREF kAmber = RGB(255, 210, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

void RegisterBatteryLevelTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CBatteryLevel;
  win32::DialogTemplate dialog;
  dialog.cx = 180;
  dialog.cy = 180;
  for (short i = 0; i < 4; ++i) {
    const short top = short(10 + i * 32);
    dialog.items.push_back(
        DialogItemTemplate{Dlg::kNameIds[i], u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 10, top, 160, 9});
    dialog.items.push_back(
        DialogItemTemplate{Dlg::kBarIds[i], u"msctls_progress32", u"", WS_VISIBLE | PBS_SMOOTH, 0, 10, short(top + 11), 120, 12});
    dialog.items.push_back(
        DialogItemTemplate{Dlg::kPercentIds[i], u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 134, short(top + 13), 36, 9});
  }
  dialog.items.push_back(DialogItemTemplate{Dlg::kAdviceId, u"Static", u"", SS_CENTER, 0, 10, 138, 160, 18});
  dialog.items.push_back(
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 65, 159, 50, 15});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CBatteryLevel, CDialog)
  ON_WM_TIMER()
  ON_MESSAGE(WM_HELP, &CBatteryLevel::OnHelpRequest)
END_MESSAGE_MAP()

CBatteryLevel::CBatteryLevel(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterBatteryLevelTemplate(), true);
  (void)registered;
}

COLORREF CBatteryLevel::LevelColour(int level) {
  if (level > 25) return kGreen;
  if (level < 10) return kRed;
  return kAmber;
}

void CBatteryLevel::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 4; ++i) {
    DDX_Control(pDX, kBarIds[i], bars_[i]);
    DDX_Text(pDX, kPercentIds[i], percents_[i]);
  }
}

BOOL CBatteryLevel::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(326));
  SetDlgItemText(kAdviceId, LoadLangString(327));
  const acq::AcquisitionValues& session = acq::Acquisition().m_values;
  for (int i = 0; i < 4; ++i) SetDlgItemText(kNameIds[i], session.connectedEncoderNames[i]);
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
  for (int i = 0; i < 4; ++i) {
    // Without the visual theme the bar takes the colour the level gives it.
    SetWindowThemeDynamic(bars_[i].m_hWnd, false);
    bars_[i].SetRange(0, 100);
    if (i < session.sessionEncoderCount) continue;
    GetDlgItem(kNameIds[i])->ShowWindow(SW_HIDE);
    bars_[i].ShowWindow(SW_HIDE);
  }
  timer_ = SetTimer(kRefreshTimer, kRefreshPeriodMs);
  return TRUE;
}

void CBatteryLevel::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) Refresh();
}

void CBatteryLevel::Refresh() {
  const auto readLevel = acq::Acquisition().m_deviceFunctions.GetBatteryLevel;
  if (!readLevel) return;
  const int encoders = acq::Acquisition().m_values.sessionEncoderCount;
  for (int i = 0; i < encoders && i < 4; ++i) {
    const int level = int(readLevel(i));
    if (level == kNoReading) continue;
    bars_[i].SetPos(level);
    percents_[i].Format(_T("%d%%"), level);
    const COLORREF colour = LevelColour(level);
    if (colour == barColours_[i]) continue;
    bars_[i].SetBarColor(colour);
    barColours_[i] = colour;
  }
  UpdateData(FALSE);
}

void CBatteryLevel::OnCancel() {
  if (timer_) KillTimer(timer_);
  timer_ = 0;
  CDialog::OnCancel();
}

LRESULT CBatteryLevel::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 35); }
