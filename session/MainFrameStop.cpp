// Stopping a session: the questions before it, the tool bar after it, the
// deferred save of a script stopped early, and the offer of another
// recording once the session is saved.
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/CADODatabase.h"
#include "db/SettingsRecords.h"
#include "instruments/ReviewState.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/SessionDvdPlayer.h"
#include "session/CSaveSession.h"
#include "datafiles/GlobalOptions.h"
#include "review/SessionWindowIds.h"
#include "win32/FileApi.h"

namespace {

using namespace sessionwnd;

constexpr UINT kDeferredSaveDelay = 200;

}  // namespace

bool CMainFrame::StopLiveSession(bool forced) {
  if (!m_bRunning) return true;
  const bool scriptUnfinished = m_pProtocol && !m_bOpenDisplay && !m_pProtocol->IsCompleted();
  if (scriptUnfinished) {
    if (InLiveSession()) {
      if (forced) {
        ShowAppMessage(m_hWnd, LoadLangString(333), MB_OK | MB_ICONWARNING);
        m_bDeferredSave = true;
      } else if (ShowAppMessage(m_hWnd, LoadLangString(333) + _T("\n") + LoadLangString(379),
                                MB_YESNO | MB_ICONWARNING) != IDYES) {
        return false;
      }
      DropCurrentInstrument();
    }
    CProtocol::RemoveKeyboardHook();
  }
  if (m_bOpenDisplay && InLiveSession() && GlobalOptions.Show_Stop_Recording_Confirm != 0 &&
      ShowAppMessage(m_hWnd, LoadLangString(379), MB_YESNO | MB_ICONWARNING) != IDYES)
    return false;
  m_bRecordingStarted = false;
  bool resumed = false;
  // A paused disc is about to stop: the resume below must not play it.
  if (m_bPaused) dvd::NotifyDvdBeforeStop();
  if (InLiveSession() && (!m_bBusy || GlobalOptions.ProcessingInPause != 0) && (m_bPaused || m_bFrozen))
    resumed = ResumeLiveSession(true);
  // A replay is not resumed, but its instruments are, before they stop: the
  // next replay of the same screen would start them paused, drawing nothing.
  if (TheReviewState().sessionMode == kSessionReplay && (m_bPaused || m_bFrozen)) ResumeInstruments();
  if (m_bOpenDisplay || ScriptCompleted()) m_bStopped = true;
  acq::StopAcquisitionThread(true);
  m_channelSet.Stop(false);
  PublishLiveValues();
  if (m_pProtocol) m_pProtocol->OnSessionStopped();
  if (resumed) SeekSessionTime(m_dStopTime);
  StopInstruments();
  dvd::StopDvd();
  UpdateSessionButtonsAfterStop();
  if (TheReviewState().sessionMode == kSessionReplay) {
    FinishReplay();
    return true;
  }
  if (m_bDeferredSave) {
    SetTimer(kDeferredSaveTimer, kDeferredSaveDelay, nullptr);
    return true;
  }
  SaveRecordedSession();
  return true;
}

void CMainFrame::UpdateSessionButtonsAfterStop() {
  m_wndToolBar.PressButton(kStartButton, FALSE);
  m_wndToolBar.EnableButton(kStartButton, TRUE);
  m_wndToolBar.EnableButton(kStopButton, FALSE);
  m_wndToolBar.EnableButton(kPause, FALSE);
  m_wndToolBar.EnableButton(kFreeze, FALSE);
  m_wndToolBar.EnableButton(kJump, !HasEvokedPotentialGenerator());
}

void CMainFrame::ResetSessionDisplay() {
  ResetInstruments();
  SetStatusText(kTimePane, CString());
  RestoreCaption();
  m_wndToolBar.PressButton(kPause, FALSE);
}

void CMainFrame::ShowStatusNotice(int kind) {
  switch (kind) {
    case 1:
      SetStatusText(kStatusPane, LoadLangString(2131));
      break;
    case 2:
      SetStatusText(kStatusPane, LoadLangString(370));
      break;
    default:
      SetStatusText(kStatusPane, m_strDefaultStatusText);
  }
}

void CMainFrame::OfferAnotherSession() {
  ClearSessionEventList();
  ClearSessionSegmentList();
  ClearMultiSettingsList();
  ClearBloodPressureList();
  ClearAVSyncList();
  const CString msSettings = g_strDataRoot + _T("\\MSSettingsTemp.dat");
  const CString settings = g_strDataRoot + _T("\\SettingsTemp.dat");
  if (ShowAppMessage(m_hWnd, LoadLangString(332), MB_YESNO | MB_ICONWARNING) != IDYES) {
    DeleteFile(msSettings);
    // No review follows: the closing reminds the user of the encoders.
    m_bReviewFollows = false;
    CloseSessionWindow();
    return;
  }
  Invalidate();
  if (m_bDataLoss) {
    ScopedWaitCursor wait;
    // An encoder that stopped sending: with several, the devices come up
    // again through a fresh bridge before the encoders, as at a retried
    // synchronisation; a failed device connection has told its failure and
    // leaves the window as it is.
    const bool bringUp = m_channelSet.GetEncoderCount() > 1 && acq::Acquisition().m_values.bridgeModule;
    const EncoderSync reconnected = bringUp ? ReconnectForSynchronisation() : ConnectEncodersAgain();
    if (reconnected == EncoderSync::kStop) return;
    if (reconnected == EncoderSync::kClose) {
      CloseSessionWindow();
      return;
    }
    m_bDataLoss = false;
  }
  CString timeText;
  if (m_bOpenDisplay) {
    timeText = LoadLangString(667) + _T("00:00:00:000");
  } else {
    timeText = LoadLangString(167) + _T(": 00:00:00:000");
    ShowScriptSessionStart();
  }
  // The finished run's traces and held buttons belong to it, not to the next.
  ResetSessionDisplay();
  SetStatusText(kTimePane, timeText);
  if (m_bOpenDisplay) {
    if (GetFileAttributes(msSettings) != INVALID_FILE_ATTRIBUTES) CopyFile(msSettings, settings, FALSE);
    CADODatabase database;
    if (!OpenDataFile(database, settings)) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
      return;
    }
    CRecODStatistics live(&database, true);
    if (!OpenRecordQuery(live, _T("SELECT * FROM ODStatistics WHERE Review = FALSE"), true)) {
      ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
      return;
    }
    m_nStatisticsCount = static_cast<int>(live.GetRecordCount());
    m_wndToolBar.EnableButton(kShowStatistics, m_nStatisticsCount > 0);
  }
  if (!m_channelSet.LoadChannelSettings(settings, false)) return;
  SetStatusText(kStatusPane, CString());
  m_channelSet.ResetConsumers();
  m_channelSet.ResetPosition();
  m_reviewWindowStart = 0.0;
  RefreshAllInstruments();
  acq::Acquisition().m_values.rmsEmgClampNegative = false;
  ApplyStoredChannelOffsets();
}
