/*
 * Keeps a screen's list of instruments and turns each session event into one walk over it.
 * CInstrument's broadcast operations take no arguments, so a broadcast first writes its values
 * into the shared review state and then has ForEachInstrument call the operation, which can read
 * them there; that order must be kept. Selection goes through the same shared state, whose current
 * instrument may belong to another screen. Starting and resuming kill the screen timer, while
 * stopping and pausing arm it outside review.
 */
#include "instruments/CScreen.h"

#include <algorithm>
#include <vector>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "instruments/CInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CSoundManager.h"

namespace {
constexpr UINT kTabKey = 9;
constexpr int kCannotCreateInstrumentText = 1120;
}

// True means the key was used up. Only Tab is handled here, so an override that wants to keep Tab
// stepping has to call this version for it.
bool CScreen::HandleKey(UINT key, UINT, UINT) {
  if (key != kTabKey) return false;
  SelectNextInstrument();
  return true;
}

// By default every channel is direct and resolves to itself: channel 5 gives direct = true and
// resolved = 5.
bool CScreen::ResolveChannelInput(int channel, bool& direct, int& resolved) {
  direct = true;
  resolved = channel;
  return true;
}

// The list order is also the order of the broadcasts and of Tab selection. Nothing here checks for
// null or for an instrument already listed.
void CScreen::AddInstrument(CInstrument* instrument) { m_instruments.push_back(instrument); }

// Only takes the pointer out of the list; the instrument itself is not deleted. One that is not
// listed is ignored.
void CScreen::RemoveInstrument(CInstrument* instrument) {
  auto it = std::find(m_instruments.begin(), m_instruments.end(), instrument);
  if (it != m_instruments.end()) m_instruments.erase(it);
}

// Type -1 searches by control id alone and ignores match. With a type, control id -1 accepts the
// first instrument of that type, and match = false turns the id test round: type 13, id 7, false
// finds the first type 13 instrument whose id is not 7.
CInstrument* CScreen::FindInstrument(int type, int controlId, bool match) const {
  for (CInstrument* instrument : m_instruments) {
    if (type == -1) {
      if (instrument->m_controlId == controlId) return instrument;
      continue;
    }
    if (instrument->GetInstrumentType() != type) continue;
    if (controlId == -1 || (instrument->m_controlId == controlId) == match) return instrument;
  }
  return nullptr;
}

void CScreen::UpdateSplitterSound() {
  constexpr int kSplitterType = 13;
  // Control id -1 takes whichever splitter comes first in the list; further ones are not touched.
  CInstrument* splitter = FindInstrument(kSplitterType, -1, true);
  if (!splitter) return;
  const ReviewState& state = TheReviewState();
  if (TheProgramFeedback().soundOn && state.running && !state.paused)
    splitter->StartDisplay();
  else
    splitter->StopDisplay();
}

void CScreen::OpenSoundManager(const CString& splitterText) {
  if (TheReviewState().splitterPresent) {
    ShowAppMessage(m_hWnd, splitterText, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CSoundManager manager(this, nullptr);
  manager.DoModal();
}

void CScreen::ForEachInstrument(void (CInstrument::*op)()) {
  // An operation may delete instruments (its own window or another's), so
  // the walk keeps to a copy and skips whatever left the list meanwhile.
  const std::vector<CInstrument*> snapshot = m_instruments;
  for (CInstrument* instrument : snapshot) {
    // The test compares addresses only, so an instrument that was removed and deleted is never
    // dereferenced. Instruments added during the walk are not visited by it.
    if (std::find(m_instruments.begin(), m_instruments.end(), instrument) == m_instruments.end()) continue;
    (instrument->*op)();
  }
}

void CScreen::DeleteAllInstruments() {
  // Cleared before the timer is killed, so that StartScreenTimer refuses to arm it again while the
  // instruments go away.
  m_timerInstruments = false;
  m_spectralHistory = false;
  KillScreenTimer();
  // Nothing in the check mode loop shortens the list except the deletion itself, so the loop
  // relies on a deleted instrument leaving the list.
  if (m_checkMode) {
    while (!m_instruments.empty()) delete m_instruments.back();
  } else {
    // True just while the windows are being destroyed, so code reached from DestroyWindow can tell
    // a teardown of the whole screen from the removal of one instrument.
    m_deletingWindows = true;
    const std::vector<CInstrument*> snapshot = m_instruments;
    for (CInstrument* instrument : snapshot) {
      if (std::find(m_instruments.begin(), m_instruments.end(), instrument) == m_instruments.end()) continue;
      if (instrument->m_hWnd) instrument->DestroyWindow();
    }
    m_deletingWindows = false;
  }
  m_instruments.clear();
}

bool CScreen::PlaceInstrument(CInstrument* instrument, int controlId, int left, int top, int width, int height,
                              bool check) {
  // Id and rectangle are set before the load, so LoadFromDatabase can already use them.
  instrument->m_controlId = controlId;
  instrument->m_left = left;
  instrument->m_top = top;
  instrument->m_width = width;
  instrument->m_height = height;
  instrument->m_geometryGiven = true;
  instrument->m_bHasRecord = true;
  // Starting from a failure value sends an exception down the same path as a missing row: the
  // instrument is dropped, and no message appears because the value is not kLoadNoWindow.
  int result = CInstrument::kLoadMissingRow;
  try {
    result = instrument->LoadFromDatabase(controlId);
  } catch (...) {
    // Whatever a loading instrument throws only drops that instrument.
  }
  if (result != CInstrument::kLoaded) {
    // Unlisted before the report, since a message box dispatches messages and a broadcast could
    // otherwise reach an instrument that failed to load. The report needs the type name, so it
    // comes before the deletion. After false the caller's pointer is dangling.
    RemoveInstrument(instrument);
    if (result == CInstrument::kLoadNoWindow) ReportInstrumentNotCreated(instrument);
    delete instrument;
    return false;
  }
  if (check) return true;
  // A loaded instrument without a window still counts as placed.
  if (!instrument->m_hWnd) return true;
  instrument->MoveWindow(left, top, width, height, TRUE);
  instrument->ShowWindow(IsInstrumentHidden(controlId) ? SW_HIDE : SW_SHOW);
  return true;
}

void CScreen::ReportInstrumentNotCreated(CInstrument* instrument) {
  CString text;
  text.Format(LoadLangString(kCannotCreateInstrumentText).GetString(), instrument->GetTypeName().GetString());
  ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONERROR);
}

int CScreen::CountInstrumentsOfType(int type) const {
  return static_cast<int>(std::count_if(m_instruments.begin(), m_instruments.end(),
                                        [type](CInstrument* instrument) { return instrument->GetInstrumentType() == type; }));
}

int CScreen::CountMovieInstruments() const { return CountInstrumentsOfType(CMovieInstrument::kType); }

bool CScreen::SelectInstrumentById(int controlId) {
  CInstrument* instrument = FindInstrument(-1, controlId, true);
  if (!instrument) return false;
  instrument->SelectInstrument();
  return true;
}

bool CScreen::SelectNextInstrument() {
  if (m_instruments.empty()) return false;
  // The first instrument is the default, which makes the selection wrap: with A, B, C listed, B
  // leads to C and C leads back to A.
  CInstrument* chosen = m_instruments.front();
  auto it = std::find(m_instruments.begin(), m_instruments.end(), TheReviewState().currentInstrument);
  // A current instrument of another screen counts as none here.
  if (it != m_instruments.end() && std::next(it) != m_instruments.end()) chosen = *std::next(it);
  chosen->SelectInstrument();
  return true;
}

void CScreen::DropCurrentInstrument() {
  // The shared pointer is emptied before DeselectInstrument runs, so anything that call reaches
  // already finds no current instrument.
  CInstrument* current = std::exchange(TheReviewState().currentInstrument, nullptr);
  if (!current) return;
  current->DeselectInstrument();
  UpdateScaleControls();
}

void CScreen::DeselectAll() {
  for (CInstrument* instrument : m_instruments) instrument->m_bSelected = false;
  CInstrument* current = std::exchange(TheReviewState().currentInstrument, nullptr);
  if (current) current->DeselectInstrument();
  // Called even when nothing was selected; the previous instrument is then null.
  OnInstrumentSelected(current);
}

void CScreen::StartInstruments() {
  // Set before the walk so that StartDisplay can already see it.
  if (InLiveSession()) m_newSeed = true;
  ForEachInstrument(&CInstrument::StartDisplay);
  KillScreenTimer();
}

void CScreen::StopInstruments() {
  ForEachInstrument(&CInstrument::StopDisplay);
  // In review no settling tick is armed.
  if (TheReviewState().sessionMode != kSessionReview) StartScreenTimer();
}

void CScreen::PauseInstruments() {
  ForEachInstrument(&CInstrument::PauseDisplay);
  if (TheReviewState().sessionMode != kSessionReview) StartScreenTimer();
}

void CScreen::ResumeInstruments() {
  ForEachInstrument(&CInstrument::ResumeDisplay);
  KillScreenTimer();
}

void CScreen::ResetInstruments() { ForEachInstrument(&CInstrument::ResetDisplay); }
void CScreen::ResetInstrumentHistory() { ForEachInstrument(&CInstrument::ResetHistory); }
void CScreen::ResetInstrumentTimeAxes() { ForEachInstrument(&CInstrument::ResetTimeAxis); }

void CScreen::ResetInstrumentsForNewStep() {
  m_newStep = true;
  m_newSeed = true;
  ForEachInstrument(&CInstrument::ResetForNewStep);
}

void CScreen::RefreshAllInstruments() { ForEachInstrument(&CInstrument::RefreshFromSettings); }
void CScreen::BeginInstrumentUpdates() { ForEachInstrument(&CInstrument::BeginUpdate); }
void CScreen::EndInstrumentUpdates() { ForEachInstrument(&CInstrument::EndUpdate); }

void CScreen::BeginBatchRedraw() {
  // The flag goes up before the first BeginUpdate and, in EndBatchRedraw, down after the last
  // EndUpdate, so it holds throughout both walks. The two calls belong in pairs.
  m_batchRedraw = true;
  ForEachInstrument(&CInstrument::BeginUpdate);
}

void CScreen::EndBatchRedraw() {
  ForEachInstrument(&CInstrument::EndUpdate);
  m_batchRedraw = false;
}

void CScreen::StartScreenTimer() {
  // At most one timer runs, and only on a screen marked as having timer instruments. If SetTimer
  // fails it returns 0, which reads as not running, so a later call tries again.
  if (!m_timerInstruments || m_screenTimer != 0 || !m_hWnd) return;
  m_screenTimer = SetTimer(kScreenTimerId, kScreenTimerPeriod);
}

void CScreen::KillScreenTimer() {
  if (m_screenTimer == 0) return;
  if (m_hWnd) KillTimer(m_screenTimer);
  m_screenTimer = 0;
}

void CScreen::SetReviewTime(double seconds, bool refreshPending) {
  ReviewState& state = TheReviewState();
  state.refreshPending = refreshPending;
  // The new time is stored before the media are synchronised and the instruments refreshed, as
  // both may read it from the review state.
  state.reviewTime = seconds;
  if (state.sessionMode == kSessionReview && HasSynchronisedMedia()) SyncSessionTime();
  ForEachInstrument(&CInstrument::RefreshValue);
  if (state.sessionMode == kSessionReview) UpdateReviewPosition(&seconds);
  ShowReviewTime(&seconds);
}

void CScreen::FinishReviewRefresh() {
  // Reading and clearing in one step lets AfterReviewRefresh run once for each pending refresh;
  // further calls do nothing until SetReviewTime sets the flag again.
  if (!std::exchange(TheReviewState().refreshPending, false)) return;
  ForEachInstrument(&CInstrument::AfterReviewRefresh);
}

void CScreen::SetTimeWindow(unsigned seconds) {
  ReviewState& state = TheReviewState();
  state.timeWindow = seconds;
  const bool reviewing = state.sessionMode == kSessionReview;
  // In review the time is kept inside the new window: with a start of 60 and 30 seconds, 100
  // becomes 90 and 45 becomes 60. Outside review the result is not used.
  const double limit = reviewing ? m_reviewWindowStart + seconds : m_reviewWindowStart;
  double time = state.reviewTime;
  if (time > limit)
    time = limit;
  else if (m_reviewWindowStart > time)
    time = m_reviewWindowStart;
  // Instruments learn the new window length before SetReviewTime has them show the clamped time.
  ForEachInstrument(&CInstrument::OnTimeWindowChanged);
  if (reviewing) SetReviewTime(time, false);
}

void CScreen::SetDisplayMode(int mode) {
  // An unchanged mode causes no broadcast.
  if (TheReviewState().displayMode == mode) return;
  TheReviewState().displayMode = mode;
  ForEachInstrument(&CInstrument::OnDisplayModeChanged);
}

void CScreen::SetReviewOption(std::uint8_t option) {
  TheReviewState().reviewOption = option;
  ForEachInstrument(&CInstrument::SetReviewOption);
}

void CScreen::SetInstrumentsTimeRange(double start, double end) {
  TheReviewState().timeRangeStart = start;
  TheReviewState().timeRangeEnd = end;
  ForEachInstrument(&CInstrument::SetTimeRange);
}

void CScreen::BroadcastMarker(double time, CString label, void (CInstrument::*op)()) {
  TheReviewState().markerTime = time;
  TheReviewState().markerLabel = std::move(label);
  ForEachInstrument(op);
}

void CScreen::BroadcastEventMarker(double time, int type, CString label) {
  // Must precede BroadcastMarker, which starts the walk. The label and found-marker broadcasts
  // leave the type as the last writer set it.
  TheReviewState().markerType = type;
  BroadcastMarker(time, std::move(label), &CInstrument::AddEventMarker);
}

void CScreen::BroadcastRemoveEventMarker(double time, int type, CString label) {
  TheReviewState().markerType = type;
  BroadcastMarker(time, std::move(label), &CInstrument::RemoveEventMarker);
}

void CScreen::BroadcastMarkerLine(double time, int previousType, int newType) {
  ReviewState& state = TheReviewState();
  state.markerTime = time;
  state.previousMarkerType = previousType;
  state.markerType = newType;
  ForEachInstrument(&CInstrument::AddMarkerLine);
}

void CScreen::BroadcastMarkerLabel(double time, CString label) {
  BroadcastMarker(time, std::move(label), &CInstrument::SetMarkerLabel);
}

void CScreen::BroadcastMoveFoundMarker(double time, CString label) {
  BroadcastMarker(time, std::move(label), &CInstrument::MoveFoundMarker);
}

void CScreen::BroadcastRemoveFoundMarker(double time, CString label) {
  BroadcastMarker(time, std::move(label), &CInstrument::RemoveFoundMarker);
}

void CScreen::BroadcastEndMarkerEdit() { ForEachInstrument(&CInstrument::EndMarkerEdit); }

void CScreen::BroadcastSegmentChange(void (CInstrument::*op)()) {
  // Every segment broadcast raises this flag, selection changes and replayed segments included; it
  // stays up until ClearReviewChangedFlag.
  TheReviewState().reviewChanged = true;
  ForEachInstrument(op);
}

void CScreen::BroadcastSegment(double start, double end, int channel) {
  ReviewState& state = TheReviewState();
  state.segmentStart = start;
  state.segmentEnd = end;
  state.segmentChannel = channel;
  BroadcastSegmentChange(&CInstrument::AddSegment);
}

void CScreen::ReplaySegments() {
  std::vector<TSessionSegment> segments;
  // The segments are copied out first, so the broadcasts do not iterate over the session's own
  // list. Afterwards the review state holds the last segment's values.
  CopySessionSegments(segments);
  for (const TSessionSegment& segment : segments) BroadcastSegment(segment.start, segment.end, segment.channel);
}

void CScreen::BroadcastRemoveSegment() { BroadcastSegmentChange(&CInstrument::RemoveSegment); }
void CScreen::BroadcastSelectSegment() { BroadcastSegmentChange(&CInstrument::SelectSegment); }
void CScreen::BroadcastClearSegmentSelection() { BroadcastSegmentChange(&CInstrument::ClearSegmentSelection); }

void CScreen::BroadcastRefreshSegments(int channel) {
  TheReviewState().segmentChannel = channel;
  BroadcastSegmentChange(&CInstrument::RefreshSegments);
}

void CScreen::ResetSessionFlags() {
  ReviewState& state = TheReviewState();
  state.frozen = false;
  state.paused = false;
  state.running = false;
}

void CScreen::SetOpenDisplaySession(bool on) {
  m_openDisplaySession = on;
  TheReviewState().openDisplaySession = on;
}

bool CScreen::MayRunEvokedPotentials(int playbackPerMille, double replayPosition) const {
  if (TheReviewState().sessionMode != kSessionReplay) return true;
  // In a replay both conditions must hold: 1000 per mille at position 0.2 passes, while 999 per
  // mille or position 0.5 does not.
  return playbackPerMille == 1000 && replayPosition <= 0.3;
}

LRESULT CScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOVE) {
    ForEachInstrument(&CInstrument::OnScreenMoved);
  } else if (message == WM_TIMER && m_screenTimer != 0 && wParam == m_screenTimer) {
    ForEachInstrument(&CInstrument::OnScreenTimer);
    // Killing the timer after its first tick makes it a single shot.
    KillScreenTimer();
    return 0;
  } else if (message == WM_DESTROY) {
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    // Windows sends WM_DESTROY to a parent before its children are destroyed, so the instruments'
    // windows can still be destroyed one by one here.
    DeleteAllInstruments();
    return result;
  } else if (message == WM_ERASEBKGND) {
    // Reports the background as erased, which keeps Windows from filling it before the painting
    // and so avoids flicker.
    return TRUE;
  } else if (message == WM_SIZE) {
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    LayoutClientWindow(wParam == SIZE_RESTORED);
    return result;
  } else if (message == WM_SETFOCUS) {
    // The keys go on to the instrument the user chose on this screen.
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    CInstrument* current = TheReviewState().currentInstrument;
    // The current instrument is shared between screens, so it gets the focus only if it is in this
    // list and has a window.
    if (current && current->m_hWnd && std::find(m_instruments.begin(), m_instruments.end(), current) != m_instruments.end())
      current->SetFocus();
    return result;
  } else if (message == WM_KEYDOWN) {
    const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
    // The low word of lParam is the repeat count and the high word the key flags. The base class
    // has already had the message, so the result of HandleKey is not needed.
    HandleKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return result;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}
