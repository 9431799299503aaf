/*
 * Drives the platform's calibration from a dialog with a timer. OnStart begins the calibration and
 * the polling; each tick of OnTimer checks that the platform is still there, reads its state, and
 * shows either the progress or the result, which ends the polling. The device is reached through a
 * table of function pointers whose entries may be null, so each call names the value that stands
 * in for an absent entry. m_timer doubles as the sign that polling is under way.
 */
#include "session/CVivuVezizudoCalibration.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDC.h"
#include "win32/DialogTemplate.h"
#include "win32/Thread.h"

namespace {

constexpr int kTextCalibrationCaption = 2699;
constexpr int kTextProgress = 2733;
constexpr int kTextInstruction = 2736;
constexpr int kTextStart = 2737;
constexpr int kTextCalibrated = 2738;
constexpr int kTextFailed = 2739;
constexpr int kTextDisconnected = 2742;
constexpr UINT kPollPeriodMs = 100;
constexpr DWORD kCalibratingPauseMs = 200;
// Polls that may still report calibrating before it counts as failed.
constexpr int kMaxCalibratingTicks = 25;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 143, 0);

void RegisterVivuVezizudoCalibrationTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 120;
  dialog.items = {
      DialogItemTemplate{CVivuVezizudoCalibration::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 226,
                         36},
      DialogItemTemplate{CVivuVezizudoCalibration::kStartId, u"Button", u"", kButton, 0, 60, 48, 120, 15},
      DialogItemTemplate{CVivuVezizudoCalibration::kStatusId, u"Edit", u"", ES_MULTILINE | ES_CENTER | ES_READONLY, 0,
                         7, 68, 226, 28},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 180, 100, 53, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVivuVezizudoCalibration::IDD), std::move(dialog));
}

const DeviceFunctionTable& Device() { return acq::Acquisition().m_deviceFunctions; }

template <class Result, class... Args>
Result Call(Result (*entry)(Args...), Result absent) {
  return entry ? entry() : absent;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVivuVezizudoCalibration, CDialog)
  ON_BN_CLICKED(CVivuVezizudoCalibration::kStartId, &CVivuVezizudoCalibration::OnStart)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVivuVezizudoCalibration::CVivuVezizudoCalibration(CWnd* parent)
    : CDialog(IDD, parent), m_wait([](DWORD ms) { ::Sleep(ms); }) {
  static const bool registered = (RegisterVivuVezizudoCalibrationTemplate(), true);
  (void)registered;
}

BOOL CVivuVezizudoCalibration::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCalibrationCaption));
  SetDlgItemText(kInstructionId, LoadLangString(kTextInstruction));
  SetDlgItemText(kStartId, LoadLangString(kTextStart));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextClose));
  m_status.SubclassDlgItem(kStatusId, this);
  m_status.SetTransparent(false);
  LOGFONT font{};
  font.lfHeight = -14;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = ANSI_CHARSET;
  std::u16string_view face = u"Arial";
  // The terminating null is not copied; it comes from the zeroed LOGFONT.
  std::copy(face.begin(), face.end(), font.lfFaceName);
  m_status.SetLogFont(&font);
  m_status.ShowWindow(SW_HIDE);
  m_status.SetText(u"", false);
  m_status.SetBkColor(::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// A platform calibrated already is not calibrated again: the first poll
// reports it.
void CVivuVezizudoCalibration::OnStart() {
  m_status.ShowWindow(SW_SHOW);
  GetDlgItem(kStartId)->EnableWindow(FALSE);
  const bool calibrated = Call(Device().GetBalanceCalibrationState, 0) == kCalibrated;
  // An absent start function reads as false and is shown as a failed calibration.
  if (!calibrated && !Call(Device().StartBalanceCalibration, false)) {
    ShowStatus(kRed, LoadLangString(kTextFailed));
    return;
  }
  m_nLastState = kNotCalibrated;
  m_ticks = 0;
  m_timer = SetTimer(kPollTimer, kPollPeriodMs, nullptr);
}

void CVivuVezizudoCalibration::OnTimer(UINT_PTR id) {
  // A tick already queued when the timer was killed can still arrive. m_timer is 0 by then, so the
  // tick goes to the base class and changes nothing.
  if (id != m_timer || m_timer == 0) {
    CDialog::OnTimer(id);
    return;
  }
  // Tested before the state is read, so after a disconnection m_nLastState keeps the value of the
  // poll before.
  if (!Call(Device().IsBalancePlatformPresent, false)) {
    EndPolling();
    ShowStatus(kRed, LoadLangString(kTextDisconnected));
    return;
  }
  m_nLastState = Call(Device().GetBalanceCalibrationState, 0);
  if (m_nLastState == kCalibrating) {
    CString progress;
    progress.Format(LoadLangString(kTextProgress), Call(Device().GetBalanceCalibrationPercent, 0.0));
    ShowStatus(kBlack, progress);
    // The first calibrating poll sees 0 ticks, so 26 such polls pass and the 27th, seeing 26, ends
    // as failed. With the default wait the pauses alone make that 26 x 200 ms, or 5.2 seconds.
    if (m_ticks > kMaxCalibratingTicks) {
      EndPolling();
      ShowStatus(kRed, LoadLangString(kTextFailed));
    }
    m_wait(kCalibratingPauseMs);
    ++m_ticks;
    return;
  }
  // An absent state function reads as 0, which is kNotCalibrated, and so ends here as failed.
  const bool failed = m_nLastState == kNotCalibrated || m_nLastState == kCalibrationFailed;
  ShowStatus(failed ? kRed : kGreen, LoadLangString(failed ? kTextFailed : kTextCalibrated));
  EndPolling();
}

void CVivuVezizudoCalibration::EndPolling() {
  if (m_timer) KillTimer(m_timer);
  m_timer = 0;
  GetDlgItem(kStartId)->EnableWindow(TRUE);
}

void CVivuVezizudoCalibration::ShowStatus(COLORREF colour, const CString& text) {
  m_status.SetTextColor(colour);
  m_status.SetText(text, false);
  // Painted at once, since OnTimer may sleep right afterwards and no paint message is handled
  // meanwhile.
  m_status.RedrawWindow();
}

HBRUSH CVivuVezizudoCalibration::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // Matched by window and not by kind, because a read-only edit asks for its colours as a static
  // control does.
  if (window && window->m_hWnd == m_status.m_hWnd) return m_status.CtlColor(dc);
  return CDialog::OnCtlColor(dc, window, kind);
}
