// The recording processed again for review (after a change of settings,
// rules or screen), with the commands that ask for it: Recalculate,
// Restart and the automatic rejection; and another recording of the same
// script or channel set loaded in the shown one's place.
#include <cmath>

#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/Formatting.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionEventFiles.h"
#include "db/ProgramObjects.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionEventStore.h"
#include "instruments/CInstrument.h"
#include "review/CSelectRejectionChannels.h"
#include "review/RecomputeAreaStatistics.h"
#include "scripts/CProtocol.h"
#include "review/SessionWindowIds.h"
#include "session/CMainFrame.h"
#include "session/ScreenBufferList.h"
#include "session/CSelectIdenticalSession.h"
#include "session/RecordingPassProgress.h"
#include "session/CameraRecording.h"

namespace {

using namespace sessionwnd;

constexpr int kTextClearSegments = 472;
constexpr int kTextSessionNotLoaded = 421;

}  // namespace

bool CMainFrame::ProcessOpenDisplayData(bool keepStatisticsLists) {
  const bool segments = GetSessionSegmentCount() > 0;
  m_channelSet.SeekTo(0.0, true);
  // Nothing stale behind the progress box.
  if (m_pLauncher && m_pLauncher->m_hWnd)
    m_pLauncher->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RecordingPassProgress progress(m_channelSet, RecordedLength(), this);
  m_channelSet.stepEndTime = 0.0;
  const bool statistics = m_nStatisticsCount > 0;
  if (statistics && !keepStatisticsLists) LoadOpenDisplayStatistics();
  m_channelSet.ResetAllProcessing();
  // A rule's or a marker's replay of a generator's samples woke it.
  RunOnlySessionGenerator();
  while (m_channelSet.position < m_channelSet.dataSize) {
    // A step that reads nothing would never reach the end.
    if (m_channelSet.AcquireBlock(segments, false) != 0) break;
    progress.Update();
  }
  if (statistics) SampleStatisticItems();
  if (TheReviewState().multiSettingsSession) m_channelSet.ClearChangeCursor();
  return true;
}

void CMainFrame::RecomputeReview() {
  ReviewState& state = TheReviewState();
  const double shown = state.reviewTime;
  m_channelSet.ResetConsumers();
  state.reviewTime = 0.0;
  RefreshAllInstruments();
  ShowReplayTime(0.0);
  if (!m_bFitToSession && m_wndScrollBar.m_hWnd) m_wndScrollBar.SetScrollPos(0);
  ReplayRecordingFromStart();
  m_bReviewBuffersReplaced = false;
  if (m_bFitToSession) SetTimeWindow(static_cast<unsigned>(std::ceil(state.sessionLength)));
  DeliverPendingData();
  ClearReviewChangedFlag();
  ShowReplayTime(shown);
  CenterReviewOnTime(shown);
  SetReviewTime(shown, false);
}

// The whole recording through the processing, into the instruments'
// buffers, which are left at the start.
void CMainFrame::ReplayRecordingFromStart() {
  m_channelSet.SeekTo(0.0, true);
  m_channelSet.SetConsumersActive(true);
  {
    ScopedWaitCursor wait;
    if (IsScriptSession())
      m_pProtocol->ProcessSessionData(true, &m_channelSet);
    else
      ProcessOpenDisplayData(true);
  }
  m_channelSet.SetConsumersActive(false);
  m_channelSet.SeekConsumers(0.0);
  TheReviewState().reviewTime = 0.0;
}

void CMainFrame::OnRecalculate() {
  CommitPendingScaleEdit();
  RecomputeReview();
}

void CMainFrame::OnRestart() { RestartProcessing(); }

void CMainFrame::RestartProcessing() {
  CommitPendingScaleEdit();
  m_channelSet.ResetAllProcessing();
  TheReviewState().reviewTime = m_channelSet.GetSessionTime();
  // A paused run reads no block, so a wait for one could end only by its
  // time-out: every jump in a paused replay would freeze the window for a
  // second with nothing to wait for.
  if (m_bRunning && !m_bPaused) acq::WaitForAcquisitionBlock();
  ResetInstruments();
  StopAllFeedback();
}

void CMainFrame::OnAutoRejection() {
  CSelectRejectionChannels dialog(this, 0, this);
  if (dialog.DoModal() != IDOK || TheReviewState().sessionMode != kSessionReview) return;
  if (GetSessionSegmentCount() > 0) {
    const int answer = ShowAppMessage(m_hWnd, LoadLangString(kTextClearSegments),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      ClearSessionSegmentList();
      BroadcastClearSegmentSelection();
    }
  }
  std::vector<RejectionRule> rules;
  for (const TRejectionPhysItem& item : dialog.m_physItems)
    if (item.marked) rules.push_back({item.channel, item.condition, item.threshold, 0, item.bipolar});
  for (const TRejectionBoolItem& item : dialog.m_boolItems)
    if (item.marked) rules.push_back({item.channel, item.condition, 0.0, item.scope, 0});
  const bool computed = !rules.empty();
  if (computed) {
    ScopedWaitCursor wait;
    ApplyRejectionRules(rules);
  }
  if (computed) {
    StoreSessionEvents();
    ReplaySegments();
  }
  Invalidate();
  RecomputeReview();
}

// Load Identical Session (33102): another stored session recorded with the
// shown one's script or channel set, loaded into this window in its place.
void CMainFrame::OnLoadIdenticalSession() {
  const bool review = CurrentSessionMode() == kSessionReview;
  if (review && TheReviewState().areaOpen && !ResolveOpenAreaMarker()) return;
  CSelectIdenticalSession dialog(this);
  dialog.m_bOpenDisplay = m_bOpenDisplay;
  dialog.m_strSessionFileName = m_bOpenDisplay ? GetChannelSetName() : Program().m_strCurrentScriptFile;
  if (dialog.DoModal() != IDOK) return;
  acq::Acquisition().m_values.reviewDuration = dialog.m_fChosenLength;
  UnloadSession();
  if (!LoadSessionIntoWindow()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSessionNotLoaded), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!m_bScreenShown) return;
  m_strDuration = FormatSecondsHMS(acq::Acquisition().m_values.reviewDuration);
  if (review && m_wndScrollBar.m_hWnd) {
    SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(m_wndScrollBar.m_hWnd));
    SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(m_wndScrollBar.m_hWnd));
  }
}

// What the shown session left in the window and the channel set, before
// another one is loaded: its events and segments stored (review), the lists
// emptied, the screen, the script run, the recording and the channels gone.
void CMainFrame::UnloadSession() {
  if (CurrentSessionMode() == kSessionReview) {
    SaveSessionEventsFile(m_strSessionFolder + _T("\\") + kEventsFileName);
    SaveSessionSegmentsFile(m_strSessionFolder + _T("\\") + kSegmentsFileName);
    ClearSessionSegmentList();
  }
  ClearSessionEventList();
  ClearMultiSettingsList();
  ClearBloodPressureList();
  ClearAVSyncList();
  m_bBusy = true;
  ReloadScreen();
  m_bBusy = false;
  if (m_pProtocol) {
    if (CurrentSessionMode() != kSessionReview) m_pProtocol->EndScript();
    m_pProtocol = nullptr;
    m_ownedProtocol.reset();
  }
  m_channelSet.DeleteAllConsumers();
  // The screens' map of buffers named the consumers just deleted.
  TheScreenBufferList().Clear();
  m_channelSet.CloseDataFile(false, true);
  m_channelSet.RemoveAll(true);
  FreeStatisticItemLists(m_statisticLists);
  cameras::CloseCameras();
  for (int pane : {kStatusPane, kTimePane, kRecordingPane}) SetStatusText(pane, CString());
}
