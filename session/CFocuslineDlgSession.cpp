// The launcher's side of a session window: opening it, giving the launcher
// back (or opening the next run) when it closes, the six buttons hidden
// while a session is prepared or shown, and the balance platform relay.
#include <optional>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "review/BusyCursor.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"
#include "session/GlobalOptions.h"
#include "session/SessionDevices.h"
#include "session/SessionWindowIds.h"

namespace {

constexpr int kTextMainWindowNotLoaded = 722;
constexpr int kTextCannotReassign = 475;
constexpr int kTextCannotSetUpChannels = 494;
// The session window's own status when it has already told the user why
// it could not be made.
constexpr int kCreateStatusReported = 2;
constexpr int kRestartLive = 0;
constexpr int kRestartReview = 2;
constexpr int kWirelessProtocol = 10;

}  // namespace

bool CFocuslineDlg::OpenSessionWindow(bool openDisplay, int mode, int cameras, bool needsDvd, bool dvdZoom,
                                      bool hasVideo) {
  std::optional<CBusyCursor> busy(std::in_place);
  int status = 0;
  m_bOpenDisplaySession = openDisplay;
  auto* frame = new CMainFrame(this, openDisplay, mode, &status, cameras, needsDvd, dvdZoom, hasVideo,
                               m_bRestartRequested);
  m_pSessionWindow = frame;
  const DWORD style = kSessionWindowStyle | (GlobalOptions.ScreenAutoResizing != 0 ? WS_BORDER : WS_THICKFRAME);
  // A frame that cannot be created has deleted itself.
  if (!frame->Create(nullptr, _T(""), style, CRect(0, 0, 1024, 768), this, MAKEINTRESOURCE(sessionwnd::kMenu))) {
    m_pSessionWindow = nullptr;
    m_hSessionWindow = nullptr;
    m_bRestartRequested = false;
    busy.reset();
    if (status != kCreateStatusReported)
      ShowAppMessage(m_hWnd, LoadLangString(kTextMainWindowNotLoaded), MB_OK | MB_ICONERROR);
    OnSessionWindowClosed();
    return false;
  }
  m_hSessionWindow = frame->m_hWnd;
  if (mode == kRestartReview) {
    frame->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    frame->SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  }
  m_bRestartRequested = false;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  EnableWindow(FALSE);
  return true;
}

void CFocuslineDlg::OnSessionWindowClosed() {
  m_hSessionWindow = nullptr;
  CloseBloodPressureUnit();
  TheHiddenInstruments().clear();
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EnableWindow(TRUE);
  if (!m_bRestartRequested) {
    ShowLauncherButtons(true);
    SetTimer(m_nReleaseTimer, kReleaseTimerPeriod, nullptr);
    m_bReleaseTimerStarted = true;
    return;
  }
  if (m_pSessionWindow != nullptr) {
    m_pSessionWindow->DestroyWindow();
    m_pSessionWindow = nullptr;
  }
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  const int mode = m_nRestartMode;
  if (mode == kRestartLive && !ReconnectForLiveRestart()) {
    m_bRestartRequested = false;
    ShowLauncherButtons(true);
    return;
  }
  OpenSessionWindow(m_bOpenDisplaySession, mode, m_nSessionCameraNeed, m_bSessionNeedsDvd, false, m_bSessionHasVideo);
}

// A live run again: the devices come back as they were, bound to the
// encoders of the settings row for the wireless sensors.
bool CFocuslineDlg::ReconnectForLiveRestart() {
  std::optional<CBusyCursor> busy(std::in_place);
  if (!ConnectSessionDevices(*this)) {
    ReleaseSessionDevices();
    return false;
  }
  const DeviceFunctionTable& table = Program().m_deviceFunctions;
  if (g_nCurrentEncoderProtocol == kWirelessProtocol) {
    const auto& serials = Program().m_acquisition.sessionEncoderSerials;
    for (int i = 0; i < g_nNumberOfEncoders && i < static_cast<int>(serials.size()); ++i) {
      if (table.AssignDeviceHandle(serials[i].GetString(), i) > 0) {
        busy.reset();
        ShowAppMessage(m_hWnd, LoadLangString(kTextCannotReassign), MB_OK | MB_ICONWARNING);
        ReleaseSessionDevices();
        return false;
      }
    }
  }
  if (!table.AutoSetupChannels()) {
    busy.reset();
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotSetUpChannels), MB_OK | MB_ICONWARNING);
    ReleaseSessionDevices();
    return false;
  }
  table.DropChannels();
  return true;
}

void CFocuslineDlg::ShowLauncherButtons(bool show) {
  CNiceButton* const buttons[] = {&m_btnDatabase,        &m_btnOpenDisplay, &m_btnScript, &m_btnQuickStart,
                                  &m_btnDownloadOptions, &m_btnExit};
  for (CNiceButton* button : buttons)
    if (button->m_hWnd != nullptr) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) {
    if (m_btnExit.m_hWnd != nullptr) m_btnExit.SetFocus();
    TheSessionDeviceState().calibrationCreated = false;
  }
  if (m_hWnd == nullptr) return;
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
}

LRESULT CFocuslineDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (RelayBalancePlatformMessage(m_hWnd, m_hSessionWindow, message, wParam, lParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}
