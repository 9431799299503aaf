// The first stop of the session window's messages: the acquisition's end
// and time, the keys relayed while a session runs, the run's timers and
// the device messages, before the screen's own handling.
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/AcquisitionThread.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/CSaveSession.h"
#include "session/CameraRecording.h"
#include "session/SessionDvdPlayer.h"
#include "datafiles/GlobalOptions.h"
#include "review/SessionWindowIds.h"
#include "win32/Message.h"

namespace {

using namespace sessionwnd;

constexpr UINT kLastActivityNoticeDelay = 3000;

enum AcquisitionEnd : WPARAM { kEndTimeReached = 1, kEndOfData = 3, kEndOfDataWithEndTime = 4 };
enum StepKind { kRestartActivity = 0, kNextActivity = 1, kStepBack = 2 };

constexpr WPARAM kBackspace = 8, kControl = 17, kSpace = 32, kLeft = 37, kRight = 39;
constexpr WPARAM kF11 = 122, kF12 = 123;

// Space counts with or without Ctrl; other keys need Ctrl and a code in 48 to 90 or 96 to 105.
// Code 65 (A) is a marker key with Ctrl held and none without it.
bool IsMarkerKey(WPARAM key, bool control) {
  if (key == kSpace) return true;
  return control && ((key >= 48 && key <= 90) || (key >= 96 && key <= 105));
}

// Drops what is still queued of a message kind for the window.
void DropQueued(HWND window, UINT message) {
  // The message serves as both ends of the filter range, so other kinds stay queued.
  MSG stale{};
  while (PeekMessage(&stale, window, message, message, PM_REMOVE)) {
  }
}

// Holds the busy interlock for a scope, when it was free.
class BusyInterlock {
 public:
  // The exchange returns the former value: 0 means this scope now holds the lock. A scope that
  // found 1 must not clear it on leaving, or it would free the lock under its holder.
  explicit BusyInterlock(std::atomic<int>& lock) : lock_(lock), taken_(lock.exchange(1) == 0) {}
  ~BusyInterlock() {
    if (taken_) lock_.store(0);
  }
  bool Taken() const { return taken_; }

 private:
  std::atomic<int>& lock_;
  bool taken_;
};

}  // namespace

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // These two message numbers come from function calls, so they are compared before the switch.
  if (message == cameras::DeleteRecordedVideoMessage()) return OnDeleteRecordedVideo(wParam, lParam);
  if (message == AvSyncNotConnectedMessage()) return OnAvSyncNotConnected();
  switch (message) {
    case WM_SIZE: {
      // The base class handles the new size first; its result is kept because OnWindowSized still
      // has to run before the return.
      const LRESULT result = CScreen::WindowProc(message, wParam, lParam);
      OnWindowSized(static_cast<UINT>(wParam));
      return result;
    }
    case WM_TIMER:
      // The designer timer goes on ticking, as it polls. The reload and creation timers are killed
      // before their work, so each runs it once.
      if (wParam == kDesignerTimer) {
        PollScreenDesigner();
        return 0;
      }
      if (wParam == kReloadTimer) {
        KillTimer(kReloadTimer);
        FinishReloadAfterDesigner();
        return 0;
      }
      if (wParam == kCreationTimer) {
        KillTimer(kCreationTimer);
        CalibratePlatformAtStart();
        return 0;
      }
      if (wParam != kReviewQuestionTimer && wParam != kDeferredSaveTimer) break;
      OnTimer(wParam);
      return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      // Fitted to the monitor, the screens are never sized by hand.
      if (GlobalOptions.ScreenAutoResizing == 0) TrackManualResize(message == WM_ENTERSIZEMOVE);
      break;
    case WM_CLOSE:
      m_bReviewFollows = false;
      CloseSessionWindow();
      return 0;
    case kReleaseSessionWindow:
      DestroyWindow();
      return 0;
    case kRelayedKey:
      return OnRelayedKey(wParam, lParam);
    case acq::kMsgElapsedTime:
      return OnSessionTimeAdvanced(wParam);
    case acq::kMsgReplayEnd:
      return OnAcquisitionEnded(wParam);
    case acq::kMsgSensorLost:
      return OnSensorDataError(wParam, lParam);
    case acq::kMsgSyncQueryFailed:
      return OnEncoderSyncFailure(wParam, lParam);
    case acq::kMsgBacklogGrowing:
      return OnAcquisitionOverload(wParam, lParam);
    case kProcessorLoadWarning:
      return OnCpuLoadWarning(wParam, lParam);
    case kDeviceDataError:
      return 0;
    case kDeviceStateChanged:
      return OnDeviceStateChanged(wParam, lParam);
    case kDeviceDataGap:
      return OnDeviceDataGap(wParam, lParam);
    case kStimulusFullScreen:
      return OnStimulusFullScreen(wParam, lParam);
    case kStimulusNotFullScreen:
      return OnStimulusNotFullScreen(wParam, lParam);
    case kBalancePlatformState:
      return OnBalancePlatformState(wParam, lParam);
    case kWirelessEncoderState:
      return OnWirelessEncoderState(wParam, lParam);
    case kEncoderWaitEnded:
      return OnEncoderWaitEnded(wParam, lParam);
    default:
      break;
  }
  return CScreen::WindowProc(message, wParam, lParam);
}

// The timer is killed first: WM_TIMER repeats, and the message loop of the dialog below would
// deliver further ticks while the question is still open.
void CMainFrame::OnTimer(UINT_PTR id) {
  KillTimer(id);
  if (id == kDeferredSaveTimer) {
    // A tick without a pending save, such as the one StepScript sets after its last-activity
    // notice, only changes the status notice.
    if (!m_bDeferredSave) {
      ShowStatusNotice(0);
      return;
    }
    m_bDeferredSave = false;
    SaveRecordedSession();
    return;
  }
  CSaveSession question(2, this);
  if (question.DoModal() != IDOK) {
    OfferAnotherSession();
    return;
  }
  // The mode to reopen in and the follow-up flag must be set before the window closes. The close
  // and exit commands clear the same flag, so that no review follows them.
  m_reopen = {true, m_bOpenDisplay, question.m_bFirstChoice ? kSessionReview : kSessionReplay};
  m_bReviewFollows = true;
  CloseSessionWindow();
}

// A result of 1 makes the live keyboard hook swallow the key; 0 lets it go on to the focused
// window. The order of the tests matters: script steps come before markers, because both can
// involve Ctrl.
LRESULT CMainFrame::OnRelayedKey(WPARAM key, LPARAM flags) {
  // Bit 31 is set on a release and bit 30 when the key was already down. Flags of 0x001E0001 are a
  // first press, 0x401E0001 a repeat and 0xC01E0001 a release.
  const bool down = (flags & (1u << 31)) == 0;
  const bool repeat = (flags & (1 << 30)) != 0;
  if (!m_bRunning) {
    if (down && key == kF12 && m_bAutoPause) {
      StartLiveSession(true);
      return 1;
    }
    return 0;
  }
  // Ctrl is followed before releases and repeats are dropped; after that test its release would go
  // unseen and the state would stay on.
  if (key == kControl) m_bRelayCtrl = down;
  if (!down || repeat) return 0;
  if (IsScriptSession() && m_bRelayCtrl && (key == kBackspace || key == kLeft || key == kRight)) {
    if (!m_channelSet.running) return 0;
    // An end notice still queued belongs to the activity being left; handled after the step, it
    // would act on the new one.
    DropQueued(m_hWnd, acq::kMsgReplayEnd);
    BusyInterlock interlock(m_nBusyInterlock);
    // While an end notice or another step holds the interlock, the key is swallowed without a
    // step.
    if (!interlock.Taken()) return 1;
    StepScript(key == kBackspace ? kStepBack : (key == kLeft ? kRestartActivity : kNextActivity));
    return 1;
  }
  if (IsMarkerKey(key, m_bRelayCtrl)) {
    // A script's instruction step takes no markers, so there the key passes on as ordinary input,
    // as it does during a pause.
    const bool scriptTakesMarkers = m_pProtocol && !m_pProtocol->IsInstructionStep();
    if (m_channelSet.running && !m_bPaused && (m_bOpenDisplay || scriptTakesMarkers)) {
      AddUserMarker(static_cast<int>(key));
      return 1;
    }
    return 0;
  }
  if (key == kF11) {
    RequestBloodPressureReading();
    return 1;
  }
  if (key == kF12 && m_bPaused && m_bAutoPause) {
    ResumeLiveSession(false);
    return 1;
  }
  return 0;
}

LRESULT CMainFrame::OnSessionTimeAdvanced(WPARAM milliseconds) {
  if ((m_pProtocol && m_pProtocol->IsInstructionStep()) || m_channelSet.writePositionSaved) return 0;
  if (!m_bRunning) return 0;
  double time = static_cast<double>(milliseconds) / 1000.0;
  // The bar counts milliseconds from the phase's start: at 65500 ms in a phase begun at 60 s it
  // stands at 5500.
  if (m_pProtocol) SetActivityProgressPos(static_cast<int>((time - m_pProtocol->PhaseStart()) * 1000.0));
  ShowReviewTime(&time);
  return 0;
}

LRESULT CMainFrame::OnAcquisitionEnded(WPARAM code) {
  // The recording is complete: a late end notice changes nothing.
  if (m_bStopped) return 0;
  DropQueued(m_hWnd, kRelayedKey);
  // OnRelayedKey holds the same interlock while it steps the script, so an end notice that arrives
  // meanwhile is dropped, not handled later.
  BusyInterlock interlock(m_nBusyInterlock);
  if (!interlock.Taken()) return 0;
  double length = TheReviewState().sessionLength;
  switch (code) {
    case kEndOfData:
      acq::StopAcquisitionThread(true);
      UpdateSessionButtonsAfterStop();
      // The disc goes back behind its place mat as at a Stop: it would play
      // on, and sound, after the replay has ended.
      dvd::StopDvd();
      m_bReplayReachedEnd = true;
      FinishReplay();
      ShowReviewTime(&length);
      break;
    case kEndOfDataWithEndTime:
      // The data is over whatever the script does next; the step's bar
      // shows the step ended, at the place the step's end has on it.
      m_bReplayReachedEnd = true;
      if (m_pProtocol)
        SetActivityProgressPos(static_cast<int>((m_channelSet.stepEndTime - m_pProtocol->PhaseStart()) * 1000.0));
      ShowReviewTime(&length);
      if (m_pProtocol) OnAcquisitionEnd(code, 0);
      break;
    case kEndTimeReached:
      // Outside the open display a script decides what follows its end time. Otherwise an
      // automatic pause takes precedence over resetting the display.
      if (m_pProtocol && !m_bOpenDisplay) {
        OnAcquisitionEnd(code, 0);
      } else if (m_bAutoPause) {
        m_bAutoPaused = true;
        PauseLiveSession(false);
      } else if (m_bOpenDisplay) {
        // Without automatic pauses the end time closes this run's display.
        ResetSessionDisplay();
      }
      break;
    default:
      break;
  }
  return 0;
}

void CMainFrame::AddUserMarker(int key) {
  CString label = key == kSpace ? CString() : GetEventLabelText(key);
  // Space, and a key without a label text, get a numbered label. The counter rises only then: from
  // 0, Space, a labelled key and Space give M1, the key's label and M2.
  if (label.IsEmpty()) label.Format(_T("M%d"), ++m_nMarkerCounter);
  SetStatusText(kRecordingPane, label);
  // The time is read once, so the stored event and the broadcast marker carry the same one.
  const double time = m_channelSet.GetSessionTime();
  AddSessionEvent(time, kEventUserMarker, label);
  BroadcastEventMarker(time, kEventUserMarker, label);
}

void CMainFrame::StepScript(int kind) {
  if (!m_pProtocol) return;
  switch (kind) {
    case kRestartActivity:
      // The argument is an offset from the current activity: 0 begins it again, 1 goes to the
      // next.
      m_pProtocol->JumpToActivity(0);
      break;
    case kNextActivity:
      // With five activities, index 4 is the last: 4 + 1 reaches the count, so the script stays
      // there and a notice shows until the timer's tick three seconds later.
      if (m_pProtocol->CurrentActivity() + 1 >= m_pProtocol->ActivityCount()) {
        ShowStatusNotice(2);
        SetTimer(kDeferredSaveTimer, kLastActivityNoticeDelay, nullptr);
      } else {
        m_pProtocol->JumpToActivity(1);
      }
      break;
    case kStepBack:
      m_pProtocol->RestartStep();
      break;
    default:
      break;
  }
}

// Only raises a flag and returns, so a repeated F11 adds nothing while the flag is still set.
void CMainFrame::RequestBloodPressureReading() { m_channelSet.bloodPressureRequest = 1; }

void CMainFrame::OnStartCommand() { StartLiveSession(true); }

void CMainFrame::OnStopCommand() {
  // The stop time is taken before the stop begins, so the time spent stopping does not count.
  m_dStopTime = m_channelSet.GetSessionTime();
  ScopedWaitCursor wait;
  StopLiveSession(false);
}

void CMainFrame::OnPauseCommand() {
  if (!m_bRunning) return;
  ScopedWaitCursor wait;
  PauseLiveSession(false);
}

void CMainFrame::OnResumeCommand() {
  ScopedWaitCursor wait;
  // The flag is set only during this call; it tells a resume by command from one by F12, which
  // calls the same method without it.
  m_bResumeRequested = true;
  ResumeLiveSession(false);
  m_bResumeRequested = false;
}

void CMainFrame::OnExitCommand() {
  m_bReviewFollows = false;
  CloseSessionWindow();
}
