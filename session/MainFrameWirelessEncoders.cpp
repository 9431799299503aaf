// The wireless encoders of a live session going silent and coming back
// (message 32806): the session pauses, a notice waits up to 15 s for the
// data, and the session resumes when every encoder sends again, unless the
// user had paused it before the silence began. The wait
// is timed on a small thread that only watches a flag; everything the user
// sees happens on the user-interface thread, which the thread tells by a
// posted message.
#include <chrono>
#include <thread>

#include "datafiles/MessageBoxes.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CWarningDlg.h"
#include "session/CMainFrame.h"
#include "review/SessionWindowIds.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

constexpr LPARAM kEncoderSilent = -1;
constexpr LPARAM kEncoderSendsAgain = 2;
constexpr LPARAM kSuiteSilent = 3;
constexpr LPARAM kSuiteSendsAgain = 4;
constexpr DWORD kWaitLimitMs = 15000;
constexpr DWORD kPollMs = 100;
// The encoders report their battery levels anew only once the pause has
// reached them.
constexpr DWORD kBatterySettleMs = 200;

}  // namespace

LRESULT CMainFrame::OnWirelessEncoderState(WPARAM encoder, LPARAM event) {
  const int index = static_cast<int>(encoder);
  switch (event) {
    case kEncoderSilent: {
      if (index < 0 || index >= 4) return 0;
      m_bWaitingForEncoder = false;
      PauseForEncoderSilence();
      Sleep(kBatterySettleMs);
      const CString batteries = ListLowBatteryDevices();
      if (m_nGapMarks[index] != -1) return 0;
      m_nGapMarks[index] = index;
      ++m_nGapCount;
      if (m_bRunning && m_bPaused) StopStimulation();
      CString text;
      text.Format(LoadLangString(2782),
                  static_cast<LPCTSTR>(acq::Acquisition().m_values.connectedEncoderNames[static_cast<size_t>(index)]));
      if (m_bLowBattery) text += _T("\n\n") + LoadLangString(2783) + batteries;
      WaitForEncoderData(text);
      return 0;
    }
    case kEncoderSendsAgain:
      if (index >= 0 && index < 4 && m_nGapMarks[index] != -1) {
        m_nGapMarks[index] = -1;
        --m_nGapCount;
      }
      if (m_nGapCount < 0) {
        m_nGapCount = 0;
        for (int& mark : m_nGapMarks) mark = -1;
      }
      if (m_nGapCount != 0) return 0;
      // Every encoder sends again: the notice has nothing left to wait for.
      m_bWaitingForEncoder = false;
      ResumeAfterEncoderSilence();
      return 0;
    case kSuiteSilent:
      if (m_bWaitingForEncoder) return 0;
      PauseForEncoderSilence();
      ListLowBatteryDevices();
      WaitForEncoderData(LoadLangString(2774));
      return 0;
    case kSuiteSendsAgain:
      m_bWaitingForEncoder = false;
      ResumeAfterEncoderSilence();
      return 0;
    default:
      return 0;
  }
}

// The first report of a silence notes whether the session was paused
// already: later reports find it paused by the silence itself.
void CMainFrame::PauseForEncoderSilence() {
  if (!m_bEncoderSilence) m_bPausedBeforeSilence = m_bPaused;
  m_bEncoderSilence = true;
  if (m_bRunning && !m_bPaused) PauseLiveSession(false);
}

// The data's return ends only a pause the silence made; a session the user
// paused stays paused until the user resumes it.
void CMainFrame::ResumeAfterEncoderSilence() {
  m_bEncoderSilence = false;
  if (m_bRunning && m_bPaused && !m_bPausedBeforeSilence) ResumeLiveSession(false);
}

void CMainFrame::WaitForEncoderData(const CString& text) {
  m_bWaitingForEncoder = true;
  CWarningDlg notice(text.GetString(), this);
  std::atomic<bool> noticeClosed{false};
  const HWND window = m_hWnd;
  const DWORD start = GetTickCount();
  std::thread watcher([this, window, start, &noticeClosed] {
    while (m_bWaitingForEncoder && !noticeClosed && GetTickCount() - start < kWaitLimitMs) Sleep(kPollMs);
    if (!noticeClosed) ::PostMessage(window, sessionwnd::kEncoderWaitEnded, m_bWaitingForEncoder ? 1 : 0, 0);
  });
  m_pEncoderWaitNotice = &notice;
  notice.DoModal();
  m_pEncoderWaitNotice = nullptr;
  noticeClosed = true;
  watcher.join();
}

LRESULT CMainFrame::OnEncoderWaitEnded(WPARAM timedOut, LPARAM) {
  if (m_pEncoderWaitNotice) m_pEncoderWaitNotice->Finish();
  if (timedOut == 0 || !m_bWaitingForEncoder) return 0;
  // The encoders to charge, as they stand when the wait gives up.
  const CString batteries = ListLowBatteryDevices();
  m_bHasDeviceDetail = m_bLowBattery;
  m_strDeviceDetail = m_bLowBattery ? LoadLangString(2783) + batteries : CString();
  ReportSilentWirelessEncoders();
  return 0;
}
