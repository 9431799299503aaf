// Closing the session window: what a review changed is written back, what
// a live session leaves is discarded, another recording may be asked for,
// and the launcher takes over. Also the end of a replay and an area left
// open in review.
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ProtocolDurations.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "review/SessionWindowIds.h"
#include "win32/FileApi.h"

namespace {

using namespace sessionwnd;

constexpr int kFirstWindowWidth = 1024, kFirstWindowHeight = 768;
constexpr int kPlainBackground = 1;
constexpr COLORREF kScriptStartBackground = RGB(107, 139, 192);

CMainFrame::ClosedHandler& TheClosedHandler() {
  static CMainFrame::ClosedHandler handler;
  return handler;
}

}  // namespace

void CMainFrame::SetClosedHandler(ClosedHandler handler) { TheClosedHandler() = std::move(handler); }

void CMainFrame::HandOverToLauncher() {
  if (TheClosedHandler()) {
    TheClosedHandler()(*this);
    return;
  }
  ShowWindow(SW_HIDE);
  // The launcher takes the window back once this close has unwound.
  if (m_pLauncher && m_pLauncher->m_hWnd) {
    m_pLauncher->PostMessage(kSessionWindowHandedBack, 0, 0);
    return;
  }
  PostMessage(kReleaseSessionWindow, 0, 0);
}

bool CMainFrame::ResolveOpenAreaMarker() {
  ReviewState& review = TheReviewState();
  CString question;
  question.Format(LoadLangString(2384), static_cast<LPCTSTR>(review.openAreaLabel));
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) return false;
  double time = 0.0;
  if (RemoveSessionEventByLabel(review.openAreaLabel, kEventAreaEntry, time))
    BroadcastRemoveEventMarker(time, kEventAreaEntry, review.openAreaLabel);
  review.areaOpen = false;
  review.openAreaLabel.Empty();
  return true;
}

void CMainFrame::CloseSessionWindow() {
  m_dStopTime = m_channelSet.GetSessionTime();
  if (m_componentsChanged) ResetScreenComponents();
  ScopedWaitCursor wait;
  if (m_bBusy) return;
  const int mode = CurrentSessionMode();
  if (mode == kSessionReview && TheReviewState().areaOpen && !ResolveOpenAreaMarker()) return;
  RefreshConnectedChannelsWindow();
  CProtocol::RemoveKeyboardHook();
  RemoveKeyboardHooks();
  m_bBusy = true;
  if (mode == kSessionReview) {
    // The review's events are filed now: nothing steps through them any
    // more while the closing asks its questions.
    if (m_pEventStepControl && m_pEventStepControl->m_hWnd) m_pEventStepControl->DestroyWindow();
    SaveSessionEventsFile(m_strSessionFolder + _T("\\") + kEventsFileName);
    SaveSessionSegmentsFile(m_strSessionFolder + _T("\\") + kSegmentsFileName);
    ClearSessionSegmentList();
  }
  if (mode != kSessionLive) {
    ClearSessionEventList();
    ClearMultiSettingsList();
  }
  ClearBloodPressureList();
  ClearAVSyncList();
  if (mode == kSessionReplay && !m_bReviewAfterLive) UnlockDvdTray();
  if (!StopLiveSession(false)) {
    m_bBusy = false;
    return;
  }
  // Only once the session has stopped: a window kept open by the user's No
  // still files its markers under their labels.
  if (mode != kSessionReplay) CloseEventLabels();
  if (m_pProtocol && mode != kSessionReview) m_pProtocol->EndScript();
  FreeStatisticItemLists(m_statisticLists);
  // The screen is left as a screen switch leaves it: changed instruments
  // and the time frame go into its file. Busy, nothing is shown after it.
  ReloadScreen();
  if (mode == kSessionLive && !m_bReviewFollows) {
    ShowAppMessage(m_hWnd, LoadLangString(351), MB_OK | MB_ICONWARNING);
    UnlockDvdTray();
    // What the cameras recorded and no save took along.
    if (cameras::CameraCount() > 0) cameras::DeleteCameraFiles(g_strDataRoot);
  }
  const CString msSettings = g_strDataRoot + _T("\\MSSettingsTemp.dat");
  if (m_bReviewAfterLive) {
    CString question = LoadLangString(332);
    const CString reminder = LoadLangString(2776);
    if (!reminder.IsEmpty()) question += _T("\n") + reminder;
    const int answer = ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONWARNING);
    if (answer == IDYES) {
      // A failure hands over to the launcher anyway: a window left busy
      // could never be closed, over a launcher that stays disabled.
      if (!PrepareAnotherRecording(mode == kSessionReview)) {
        m_bBusy = false;
        HandOverToLauncher();
        return;
      }
      m_reopen = {true, m_bOpenDisplay, kSessionLive};
    } else {
      DeleteFile(msSettings);
      ShowAppMessage(m_hWnd, LoadLangString(351), MB_OK | MB_ICONWARNING);
      UnlockDvdTray();
    }
  }
  OfferToSaveResizedScreens();
  HandOverToLauncher();
}

void CMainFrame::UnlockDvdTray() {
  if (IsDvdTrayLocked()) LockDvdTray(0);
}

// Another recording with the configuration just reviewed or replayed: a
// review takes the reviewed session's channel set or script back; an
// open-display session starts with the settings as changed during the last
// one, a script session only after its early-ending steps were checked.
bool CMainFrame::PrepareAnotherRecording(bool fromReview) {
  if (fromReview && !TakeReviewedSessionConfiguration()) return false;
  if (!m_bOpenDisplay) return ValidateEarlyEndingSteps(m_hWnd);
  const CString msSettings = g_strDataRoot + _T("\\MSSettingsTemp.dat");
  if (GetFileAttributes(msSettings) != INVALID_FILE_ATTRIBUTES)
    CopyFile(msSettings, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE);
  return true;
}

// The reviewed session's row names its channel set or script. A script
// goes into the working protocol file, which holds the session's copy of
// the script during its review, so the next run reads that protocol. A
// favourite's session takes the favourite's channel set, and the working
// settings are built again when it differs from the one reviewed.
bool CMainFrame::TakeReviewedSessionConfiguration() {
  CRecSessions row(&Program().m_dbClients);
  CString sql;
  sql.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), g_nCurrentClientID,
             g_nCurrentSessionID);
  if (!OpenRecordQuery(row, sql, true) || row.GetRecordCount() == 0) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  const CString fileName = row.FileName;
  const bool favourite = row.FavouriteBased;
  row.Close();
  if (!m_bOpenDisplay) {
    Program().m_strCurrentScriptFile = fileName;
    SetWorkingProtocolScriptName(m_hWnd);
  }
  if (!favourite) {
    if (m_bOpenDisplay) Program().m_strCurrentChannelSetFile = fileName;
    return true;
  }
  return TakeFavouriteChannelSet();
}

bool CMainFrame::TakeFavouriteChannelSet() {
  CString channelSet;
  {
    CRecSettings settings(&Program().m_dbClients);
    if (!CADORecordset::OpenTableChecked(&settings, true) || settings.IsEOF()) return false;
    channelSet = settings.ODChannelSetFileName;
  }
  if (!m_bOpenDisplay && !GetScriptChannelSet(channelSet, Program().m_strCurrentScriptFile, m_hWnd, true))
    return false;
  if (channelSet == Program().m_strCurrentChannelSetFile) return true;
  Program().m_strCurrentChannelSetFile = channelSet;
  return CreateSessionSettingsTemp(m_hWnd, m_strSessionFolder);
}

void CMainFrame::FinishReplay() {
  StopInstruments();
  cameras::PauseCameraPlayback();
  if ((m_bBusy && m_bPaused) || m_bFrozen) ResumeInstruments();
  m_bRunning = m_bPaused = m_bFrozen = false;
  TheReviewState().running = TheReviewState().paused = TheReviewState().frozen = false;
  StopAllFeedback();
  StopPromptSound();
  if (m_bBusy) return;
  m_wndToolBar.Indeterminate(kPause, TRUE);
  RefreshConnectedChannelsWindow();
  if (m_bOpenDisplay) {
    m_channelSet.Stop(false);
    ShowStopStatistics();
  }
  ClearSessionEventList();
  FreeStatisticItemLists(m_statisticLists);
  m_channelSet.SeekTo(0.0, true);
  SetCurrentTimes(0.0);
  ResetJumpTime();
  SyncCameraVideos(0.0);
  const double zero = 0.0;
  ShowReviewTime(&zero);
  if (m_pProtocol) {
    ResetScriptReplay();
  } else if (GetMultiSettingsCount() > 0) {
    // The replay applied the recorded changes to the channel set; the
    // next one starts from the settings the session began with.
    m_channelSet.LoadChannelSettings(g_strDataRoot + _T("\\SettingsTemp.dat"), true);
  }
  RefreshAllInstruments();
  m_strDefaultStatusText = LoadLangString(m_bReplayReachedEnd ? 707 : 706);
  m_bReplayReachedEnd = false;
  SetStatusText(kStatusPane, m_strDefaultStatusText);
}

void CMainFrame::ResetScriptReplay() {
  ReloadScreen();
  ApplyJumpOption(kJumpByActivity);
  // The next Start runs the script from its first activity again. The
  // reset closes the recorded videos with the run: they open again at time
  // 0 and wait there for the screen of that Start.
  m_pProtocol->ClearRunState();
  OpenScreenCameras();
  ShowScriptSessionStart();
}

// The window takes the place and size a session window opens with (a
// step's screen may have moved it), the session's caption, and the plain
// background with the script's picture or the prompt to press Start.
void CMainFrame::ShowScriptSessionStart() {
  SetWindowPos(nullptr, 0, 0, kFirstWindowWidth, kFirstWindowHeight, SWP_NOZORDER);
  RestoreCaption();
  m_backgroundType = kPlainBackground;
  m_backgroundColor = kScriptStartBackground;
  RestoreBackgroundPicture();
  ShowStartPrompt(true);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
