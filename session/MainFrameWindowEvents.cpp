// The session window's own sizing and the audio-video synchronisation
// sensor's loss.
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"

namespace {

constexpr int kProgressPane = 2;
constexpr int kTextAvSyncLost = 2201;

}  // namespace

UINT CMainFrame::AvSyncNotConnectedMessage() {
  static const UINT message = RegisterWindowMessage(u"QZR_AVSYNC_NOT_CONNECTED");
  return message;
}

// Without the sensor the stimuli lose their timing: a started live session
// pauses and says why.
LRESULT CMainFrame::OnAvSyncNotConnected() {
  if (!InLiveSession() || !m_bRunning) return 0;
  PauseLiveSession(false);
  ShowAppMessage(m_hWnd, LoadLangString(kTextAvSyncLost), MB_OK | MB_ICONWARNING);
  return 0;
}

// A minimised session window takes the launcher down with it; otherwise the
// activity progress bar stays over its status pane.
void CMainFrame::OnWindowSized(UINT type) {
  if (!m_bInitialised) return;
  if (type == SIZE_MINIMIZED) {
    if (auto* launcher = dynamic_cast<CFocuslineDlg*>(m_pLauncher)) launcher->MinimiseForSession();
    return;
  }
  if (!m_wndStatusBar.m_hWnd || !m_wndProgress.m_hWnd) return;
  CRect pane;
  if (!m_wndStatusBar.GetRect(kProgressPane, &pane)) return;
  m_wndProgress.MoveWindow(&pane);
  m_wndProgress.Invalidate();
}
