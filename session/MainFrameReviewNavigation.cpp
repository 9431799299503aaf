// Moving the shown window over a recording in review and replay: the time
// scroll bar, arrow and page steps, centring on a time, the review keys,
// the time in the status bar and the replay speed.
#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionThread.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CEPInstrument.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "session/ReviewTimeScroll.h"
#include "review/CReplayJumpTo.h"
#include "review/SessionWindowIds.h"
#include "win32/Message.h"

namespace {

using namespace sessionwnd;

constexpr UINT kLeftKey = 37, kRightKey = 39, kHomeKey = 36, kEndKey = 35, kPageUpKey = 33, kPageDownKey = 34;
constexpr UINT kShiftKey = 16, kControlKey = 17, kAltKey = 18;

// The jump options 33026 to 33028: by time, event or activity.
constexpr int kJumpOptionEvent = 1;
constexpr int kJumpOptionActivity = 2;
constexpr int kTextJumpFormat = 2155;
constexpr int kTextJumpOutOfRange = 2156;

double ReviewSessionLength() { return TheReviewState().sessionLength; }
double Frame() { return TheReviewState().timeWindow; }

CString FormatReviewClock(double seconds) {
  const int hours = static_cast<int>(seconds / 3600.0);
  const int minutes = static_cast<int>((seconds - hours * 3600.0) / 60.0);
  const double rest = seconds - hours * 3600.0 - minutes * 60.0;
  CString text;
  text.Format(_T("%02d:%02d:%07.4f"), hours, minutes, rest);
  return text;
}

}  // namespace

// Does nothing outside review, so callers shared with replay or a live session need no test of
// their own. Replay writes its clock through ShowReviewTime instead.
void CMainFrame::ShowReplayTime(double time) {
  if (TheReviewState().sessionMode != kSessionReview) return;
  SetReviewTime(time, false);
}

void CMainFrame::EnableReviewButton() { m_wndToolBar.EnableButton(kRestoreGraph, TRUE); }

void CMainFrame::RefreshAtCurrentTime() {
  CheckCpuLoad();
  ShowReplayTime(TheReviewState().reviewTime);
}

void CMainFrame::ShowReviewTime(const double* time) {
  const int mode = TheReviewState().sessionMode;
  if (mode == kSessionLive && m_bPaused) return;
  // A replayed script's instruction step holds its clock: no time is shown.
  if (!m_bOpenDisplay && !m_bShowSessionClock) return;
  CString text = FormatReviewClock(*time);
  // A live session has no final length yet, so the total after the slash is left to the other
  // modes.
  if (mode != kSessionLive) text += _T(" / ") + FormatReviewClock(ReviewSessionLength());
  if (m_bOpenDisplay) {
    SetStatusText(kTimePane, LoadLangString(667) + text);
    return;
  }
  text = LoadLangString(167) + _T(": ") + text;
  if (m_bEarlyEndingDisplay) text += _T("  ") + StepEndHint();
  SetStatusText(kTimePane, text);
}

// What ends the running step early: its condition, the End key, or either.
CString CMainFrame::StepEndHint() const {
  constexpr int kTextConditionEnds = 2340;
  constexpr int kTextConditionOrKeyEnds = 2597;
  constexpr int kTextEndKeyEnds = 2559;
  bool either = false;
  // The flag is read only after IsEndKeyStep has returned true. Without a script, or for a step
  // the key does not end, the hint names the condition.
  if (!m_pProtocol || !m_pProtocol->IsEndKeyStep(&either)) return LoadLangString(kTextConditionEnds);
  return LoadLangString(either ? kTextConditionOrKeyEnds : kTextEndKeyEnds);
}

// The bar has two scales. Fitted to activities, one position is one activity; otherwise the
// positions are tenths of a second, as StepReview and TrackThumb also assume. A change of scale
// here must be made in those two as well.
void CMainFrame::UpdateTimeScrollBar(double frame) {
  if (m_bFitToActivity && m_pProtocol) {
    const int activities = m_pProtocol->CountActivities();
    if (m_wndScrollBar.m_hWnd) m_wndScrollBar.EnableWindow(activities > 0);
    if (activities == 0) return;
    int ordinal = 0;
    const double start = m_pProtocol->GetActivityStartAt(TheReviewState().reviewTime, ordinal);
    m_nCurrentActivityIndex = ordinal;
    // The buffers and m_reviewWindowStart must name the same moment, so both get the start rounded
    // down: an activity that begins at 12.7 is shown from 12.0.
    m_channelSet.SeekConsumers(std::floor(start));
    m_reviewWindowStart = std::floor(start);
    // With a page of 1, Windows lets the thumb reach the full maximum. Five activities give the
    // range 0 to 4, and position 4 is the last activity.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, activities - 1, 1, ordinal, 0};
    if (m_wndScrollBar.m_hWnd) m_wndScrollBar.SetScrollInfo(&info, TRUE);
    return;
  }
  const ReviewTimeScroll scroll = ComputeReviewTimeScroll(ReviewSessionLength(), frame, m_reviewWindowStart);
  if (scroll.windowMoved) {
    // When the buffers refuse the new start, the old window start and the old bar are both kept,
    // so the two still agree. A bar that is to be disabled is updated even then.
    if (!m_channelSet.SeekConsumers(scroll.windowStart) && scroll.enabled) return;
    m_reviewWindowStart = scroll.windowStart;
  }
  if (!m_wndScrollBar.m_hWnd) return;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, scroll.maximum, static_cast<UINT>(scroll.page), scroll.position, 0};
  m_wndScrollBar.SetScrollInfo(&info, TRUE);
  m_wndScrollBar.EnableWindow(scroll.enabled);
}

// What every navigation step ends with: the instruments show the window
// from its new start, with the cursor at its place.
void CMainFrame::ShowReviewWindow(double start, double cursor) {
  ResetInstrumentTimeAxes();
  DisableRestoreButton();
  m_reviewWindowStart = start;
  if (m_bFitToActivity) SetReviewOption(1);
  ResetInstruments();
  DeliverPendingData();
  ShowReplayTime(cursor);
}

void CMainFrame::ShowReviewSpan(double start, double duration) {
  // The window length is held in whole seconds, so the fraction is dropped: a span of 12.8 seconds
  // is shown as 12.
  SetTimeWindow(static_cast<unsigned>(duration));
  m_channelSet.SeekConsumers(start);
  SetCurrentTimes(start);
  ShowReviewWindow(start, start);
}

// The instruments are drawn again from the recording's start, whatever
// window they showed last.
void CMainFrame::RewindReview(UINT command) {
  m_channelSet.SeekConsumers(0.0);
  ResetInstrumentTimeAxes();
  DisableRestoreButton();
  m_reviewWindowStart = 0.0;
  SetCurrentTimes(0.0);
  ResetInstruments();
  DeliverPendingData();
  if (m_wndScrollBar.m_hWnd) m_wndScrollBar.SetScrollPos(0);
  // Fitted to the session, the window is as long as the recording, so the bar is worked out again
  // with that length as its frame.
  if (command == sessionwnd::kFitToSession) UpdateTimeScrollBar(ReviewSessionLength());
  ShowReplayTime(0.0);
}

// The step is in seconds, except when the window is fitted to a script's activities: there its
// sign alone counts and moves one activity. False means that the buffers could not be moved to the
// new start, and the shown window stays.
bool CMainFrame::StepReview(double delta) {
  const double frame = std::floor(Frame());
  if (m_bFitToActivity && m_pProtocol) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
    if (m_wndScrollBar.m_hWnd) m_wndScrollBar.GetScrollInfo(&info);
    int position = m_nCurrentActivityIndex;
    // The limits come from the bar's range. At the first or last activity the position does not
    // change, and ShowActivityAt then returns without drawing.
    if (delta > 0 && position < info.nMax) ++position;
    if (delta < 0 && position > info.nMin) --position;
    ShowActivityAt(position);
    return true;
  }
  const ReviewTimeScroll scroll = ComputeReviewTimeScroll(ReviewSessionLength(), frame, m_reviewWindowStart);
  if (m_wndScrollBar.m_hWnd) {
    // Ten positions make a second, so a step of 2.5 seconds moves the thumb by 25, held within the
    // bar's range.
    const int position = std::clamp(m_wndScrollBar.GetScrollPos() + static_cast<int>(delta * 10.0), 0, scroll.maximum);
    m_wndScrollBar.SetScrollPos(position);
  }
  const double oldStart = m_reviewWindowStart;
  // The last start is the largest multiple of the frame within the recording: 130 seconds in
  // frames of 60 give floor(2.17) * 60 = 120, which leaves the final 10 seconds in view. A frame
  // of zero would divide by zero and gives 0 instead.
  const double lastStart = frame > 0 ? std::floor(ReviewSessionLength() / frame) * frame : 0.0;
  const double start = std::clamp(oldStart + delta, 0.0, std::max(lastStart, 0.0));
  const double replay = TheReviewState().reviewTime;
  double cursor = replay;
  // A cursor inside the new window stays where it is; one outside goes to the right edge, or to
  // the recording's end if that comes first. A cursor that stood on the old right edge rides along
  // with it: with a frame of 60, a step from 60 to 90 takes it from 120 to 150 although 120 is
  // still in view.
  if (replay >= start + frame || replay <= start || replay == oldStart + frame)
    cursor = std::min(start + frame, ReviewSessionLength());
  if (!m_channelSet.SeekConsumers(start)) return false;
  ShowReviewWindow(start, cursor);
  return true;
}

// Needs a script, which the callers test for. The current activity is skipped, so a dragged thumb
// that reports the same position again causes no redraw. The index changes only once the
// activity's span is known, and the cursor goes to the activity's end.
void CMainFrame::ShowActivityAt(int position) {
  if (position == m_nCurrentActivityIndex) return;
  double length = 0.0, start = 0.0;
  if (!m_pProtocol->GetActivitySpan(position, length, start)) return;
  if (m_wndScrollBar.m_hWnd) m_wndScrollBar.SetScrollPos(position);
  SetTimeWindow(static_cast<unsigned>(length));
  m_channelSet.SeekConsumers(start);
  m_nCurrentActivityIndex = position;
  ShowReviewWindow(start, start + length);
}

void CMainFrame::ApplyReviewScrollPosition() {
  const int position = m_wndScrollBar.m_hWnd ? m_wndScrollBar.GetScrollPos() : 0;
  if (m_bFitToActivity && m_pProtocol)
    ShowActivityAt(position);
  else
    TrackThumb(position);
}

// A dragged thumb shows the activity it stands on, however far it went.
bool CMainFrame::TrackThumb(int position) {
  if (m_bFitToActivity && m_pProtocol) {
    ShowActivityAt(position);
    return true;
  }
  if (m_bFitToActivity) return StepReview(position - m_nCurrentActivityIndex);
  const double frame = std::floor(Frame());
  const ReviewTimeScroll scroll = ComputeReviewTimeScroll(ReviewSessionLength(), frame, m_reviewWindowStart);
  // The last start a drag may ask for, in tenths of a second: a maximum of 3000 and a frame of 60
  // give (300 - 60) * 10 = 2400, or 240 seconds.
  const int largest = static_cast<int>((scroll.maximum / 10 - frame) * 10);
  // The thumb gives an absolute place and StepReview wants a distance, so the present start is
  // taken off: position 1500 with the window at 90 is a step of 150 - 90 = 60 seconds.
  return StepReview(std::min(position, largest) / 10.0 - m_reviewWindowStart);
}

// A time already in the window leaves the window where it is. Otherwise the window is put around
// the time, or at the start of the activity that holds it. The bar is updated last, from the new
// window start.
bool CMainFrame::CenterReviewOnTime(double time) {
  double frame = Frame();
  double start = m_reviewWindowStart;
  if (m_bFitToActivity && m_pProtocol) {
    int ordinal = 0;
    const double activityStart = m_pProtocol->GetActivityStartAt(time, ordinal);
    frame = m_pProtocol->GetActivityDurationAt(time);
    SetTimeWindow(static_cast<unsigned>(frame));
    if (time < start || time > start + frame) start = activityStart;
  } else if (time < start || time > start + frame) {
    // Half a frame before the time puts it in the middle: time 100 with a frame of 60 starts at
    // 70.
    start = time - frame / 2.0;
  }
  // Near the end the window is pulled back to finish with the recording: a start of 70 with a
  // frame of 60 in 120 seconds becomes 60. A frame longer than the recording would give a negative
  // start, which the next line raises to 0.
  if (start + frame > ReviewSessionLength()) start = ReviewSessionLength() - frame;
  start = std::max(start, 0.0);
  if (!m_channelSet.SeekConsumers(start)) return false;
  ShowReviewWindow(start, time);
  UpdateTimeScrollBar(frame);
  return true;
}

void CMainFrame::ScrollReview(int code) {
  const double frame = std::floor(Frame());
  const bool activities = m_bFitToActivity;
  switch (code) {
    case SB_LINELEFT:
      StepReview(activities ? -1.0 : -GetScrollStep(frame));
      break;
    case SB_LINERIGHT:
      StepReview(activities ? 1.0 : GetScrollStep(frame));
      break;
    case SB_PAGELEFT:
      StepReview(activities ? -1.0 : -frame);
      break;
    case SB_PAGERIGHT:
      StepReview(activities ? 1.0 : frame);
      break;
    case SB_LEFT:
      // A step as long as the whole recording is certain to pass either end, and StepReview holds
      // it at the first or last start. Fitted to a script's activities, this too moves by a single
      // activity.
      StepReview(activities ? -1.0 : -ReviewSessionLength());
      break;
    case SB_RIGHT:
      StepReview(activities ? 1.0 : ReviewSessionLength());
      break;
    case SB_THUMBTRACK:
      if (m_wndScrollBar.m_hWnd) {
        // The position is asked of the bar because a scroll message carries just 16 bits of it. In
        // tenths of a second that would end at 65535, or about 6553 seconds.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS};
        m_wndScrollBar.GetScrollInfo(&info, SIF_TRACKPOS);
        TrackThumb(info.nTrackPos);
      }
      break;
    default:
      break;
  }
}

// True means that the key was used here. The modifier keys are noted and still reported as unused,
// so that others can act on them too.
bool CMainFrame::HandleReviewKey(UINT key, bool down, bool repeat) {
  // Esc stops a long operation such as the placing of temporary markers.
  if (down && key == VK_ESCAPE && m_nLongOperation == 1) {
    // This raises a flag and stops nothing by itself.
    m_bCancelLongOperation = true;
    return true;
  }
  bool* modifier = key == kControlKey ? &m_bReviewCtrl
                   : key == kShiftKey ? &m_bReviewShift
                   : key == kAltKey   ? &m_bReviewAlt
                                      : nullptr;
  if (modifier) {
    // A release always clears the flag, but an automatic repeat does not set it: a fresh press is
    // needed.
    if (!down)
      *modifier = false;
    else if (!repeat)
      *modifier = true;
    return false;
  }
  if (!down) return false;
  // The flags add up as 0 or 1 each, so a sum of 2 or more means a combination, which is left
  // alone.
  if (m_bReviewCtrl + m_bReviewShift + m_bReviewAlt >= 2) return false;
  const double replay = TheReviewState().reviewTime;
  const double start = m_reviewWindowStart;
  const double frame = Frame();
  const bool scroll = m_bReviewShift && (!m_wndScrollBar.m_hWnd || m_wndScrollBar.IsWindowEnabled());
  switch (key) {
    case kLeftKey:
      // One press moves the cursor by a five-hundredth of the window, 0.12 seconds in a window of
      // 60, and stops at the window's left edge so that the cursor stays in view.
      if (m_bReviewCtrl) return ShowReplayTime(std::max(replay - frame / 500.0, start)), true;
      if (scroll) return ScrollReview(SB_LINELEFT), true;
      if (m_bReviewAlt) return ShowReplayTime(FindNeighbourEventTime(true)), true;
      return false;
    case kRightKey:
      if (m_bReviewCtrl)
        return ShowReplayTime(std::min(replay + frame / 500.0, ReviewCursorLimit(start, frame, ReviewSessionLength()))),
               true;
      if (scroll) return ScrollReview(SB_LINERIGHT), true;
      if (m_bReviewAlt) return ShowReplayTime(FindNeighbourEventTime(false)), true;
      return false;
    case kHomeKey:
      if (m_bReviewCtrl) return ShowReplayTime(0.0), CenterReviewOnTime(0.0), true;
      if (scroll) return ScrollReview(SB_LEFT), true;
      return false;
    case kEndKey:
      // The cursor is moved first and the window follows. With 600 seconds and a frame of 60, a
      // window that does not yet show the end is centred at 570 and then pulled back to 540.
      if (m_bReviewCtrl) return ShowReplayTime(ReviewSessionLength()), CenterReviewOnTime(ReviewSessionLength()), true;
      if (scroll) return ScrollReview(SB_RIGHT), true;
      return false;
    case kPageUpKey:
      if (scroll && !m_bReviewCtrl) return ScrollReview(SB_PAGELEFT), true;
      return false;
    case kPageDownKey:
      if (scroll && !m_bReviewCtrl) return ScrollReview(SB_PAGERIGHT), true;
      return false;
    default:
      return false;
  }
}

// Settings events only while they are shown; only the chosen kind when one
// is chosen; never the second pair of synchronisation labels.
std::vector<CMainFrame::ListedEvent> CMainFrame::ListedEvents() const {
  std::vector<ListedEvent> listed;
  // The lock covers the walk through the list. The result holds copies of times and types, so
  // callers can use it, or open a dialog, after the lock is gone.
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION position = events.GetHeadPosition(); position;) {
    const auto& event = *static_cast<const TSessionEvent*>(events.GetNext(position));
    // This test comes before the chosen kind, so choosing settings events while they are hidden
    // gives an empty list.
    if (event.type == kEventSettingsChanged && !TheSessionWindowGlobals().showSettingsEvents) continue;
    if (m_nEventTypeFilter != 0 && event.type != m_nEventTypeFilter) continue;
    if (event.type == kEventAVSync) {
      const CString label = EventLabelText(event.label);
      if (label.CompareNoCase(_T("A2")) == 0 || label.CompareNoCase(_T("B2")) == 0) continue;
      // Synchronisation events are listed at their stored time plus the offset; the other kinds
      // keep their stored time.
      listed.push_back({event.time + m_dType12Offset, event.type});
      continue;
    }
    listed.push_back({event.time, event.type});
  }
  return listed;
}

void CMainFrame::JumpToEvent(int n) {
  const std::vector<ListedEvent> listed = ListedEvents();
  // Events are counted from 1 in the list as it is filtered now, so the same number can mean
  // another event after the filter changes.
  if (n < 1 || n > int(listed.size())) return;
  const double time = listed[size_t(n - 1)].time;
  if (time == TheReviewState().reviewTime) return;
  ShowReplayTime(time);
  CenterReviewOnTime(time);
}

// In replay this moves the running data. Otherwise it chooses a kind of event to step through, and
// the kind must be stored before the control opens, because the control's count comes from the
// filtered list.
void CMainFrame::OnJump() {
  CommitPendingScaleEdit();
  if (TheReviewState().sessionMode == kSessionReplay) {
    JumpInReplay();
    return;
  }
  CReplayJumpTo dialog(CReplayJumpTo::kByEventType, this, this);
  if (dialog.DoModal() != IDOK) return;
  m_nEventTypeFilter = dialog.m_nChosenType;
  OpenEventStepControl();
}

// The range a replay's jump may reach: the whole recording, or in a script
// session the activity at the session time.
void CMainFrame::JumpInReplay() {
  double start = 0.0;
  double end = TheReviewState().sessionLength;
  if (IsScriptSession()) {
    const double now = m_channelSet.GetSessionTime();
    // An activity that starts at 120 and lasts 60 seconds allows 120 to 180, both ends included.
    // The ordinal is required by the call and not used further.
    int ordinal = 0;
    start = m_pProtocol->GetActivityStartAt(now, ordinal);
    end = start + m_pProtocol->GetActivityDurationAt(now);
  }
  double time = 0.0;
  if (m_nJumpOption == kJumpOptionEvent || m_nJumpOption == kJumpOptionActivity) {
    const bool byActivity = m_nJumpOption == kJumpOptionActivity;
    CReplayJumpTo dialog(byActivity ? CReplayJumpTo::kByActivity : CReplayJumpTo::kByEvent, this, this);
    dialog.m_fRangeStart = static_cast<float>(start);
    dialog.m_fRangeEnd = static_cast<float>(end);
    dialog.m_nChosenActivity = m_nCurrentActivityIndex;
    if (dialog.DoModal() != IDOK) return;
    // An activity is reached through the script and not by a time, so this way out skips the seek
    // at the end.
    if (byActivity) {
      JumpToReplayActivity(dialog.m_nChosenActivity);
      return;
    }
    time = dialog.m_dChosenTime;
  } else {
    CString text;
    if (m_wndJumpEdit.m_hWnd) m_wndJumpEdit.GetWindowText(text);
    float typed = 0.0f;
    if (!ParseTimeHMS(text, typed)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextJumpFormat), MB_OK | MB_ICONWARNING);
      return;
    }
    if (typed < start || typed > end) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextJumpOutOfRange), MB_OK | MB_ICONWARNING);
      return;
    }
    time = typed;
  }
  JumpToReplayTime(time);
}

void CMainFrame::JumpToReplayActivity(int slot) {
  if (!m_pProtocol) return;
  // Judged before the jump: the activity's first phase starts the data and
  // marks the window running.
  const bool wasRunning = m_bRunning;
  m_nCurrentActivityIndex = slot;
  // The jump runs the script as a Start does: the ends of its phases and
  // of its data are this run's, not late notices of a stopped one.
  m_bStopped = false;
  m_pProtocol->GoToActivity(slot);
  ShowRunningButtons();
  m_wndToolBar.EnableButton(kPause, !InInstructionStep());
  // A replay that was already running has its prompt, state and speed in place. Without a mapped
  // recording there is nothing to start.
  if (wasRunning || !m_channelSet.IsMapped()) return;
  ShowStartPrompt(false);
  // The script is asked whether it runs, since the jump may not have started it. This must come
  // before SetReplaySpeed, which puts the videos back in step only for a window marked as running.
  m_bRunning = m_pProtocol->IsRunning();
  TheReviewState().running = m_bRunning;
  SetReplaySpeed(m_nReplaySpeed);
  RestoreVideoPage();
}

// The replay goes on from the time; a replay not yet started starts there.
void CMainFrame::JumpToReplayTime(double time) {
  if (!m_bRunning) {
    // The replay is started and paused at once, so that the seek is made on a standing replay. The
    // end of the method resumes it.
    StartLiveSession(true);
    PauseLiveSession(false);
  }
  SeekSessionTime(time);
  SyncCameraVideos(time);
  RefreshAllInstruments();
  // Must follow the seek: the review time is taken from the session time, and the processing is
  // cleared of what it held from the old place.
  RestartProcessing();
  if (IsScriptSession()) {
    SetActivityProgressPos(static_cast<int>(time * 1000.0));
    ShowReviewTime(&time);
  }
  // This also resumes a replay that was already paused before the jump.
  if (m_bRunning && m_bPaused) {
    m_wndToolBar.SetState(kPause, TBSTATE_ENABLED);
    ResumeLiveSession(false);
  }
}

// The count offered is kept: the control's position from the review time
// knows the last event by it.
void CMainFrame::OpenEventStepControl() {
  const int count = int(ListedEvents().size());
  m_nEventTotal = count;
  if (count == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(2563), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_pEventStepControl && m_pEventStepControl->m_hWnd) {
    ::SetActiveWindow(m_pEventStepControl->m_hWnd);
    return;
  }
  auto* control = new CVCRControl(this, &m_eventSteps, 0, count, 1, CVCRControl::Mode::kEvents);
  // The control is remembered only after its window exists. One that could not be created is
  // deleted here, so the member never points to it.
  if (!control->Create()) {
    delete control;
    return;
  }
  m_pEventStepControl = control;
}

// The value is the time in milliseconds given to one second of recording: 1000 is normal speed,
// 2000 half and 125 eight times.
void CMainFrame::SetReplaySpeed(int blockPeriodMs) {
  // Videos that carry their sound play at the recording's own speed only.
  constexpr int kTextSoundNeedsNormalSpeed = 2202;
  constexpr DWORD kVideoSpeedSettleMs = 100;
  if (blockPeriodMs != 1000 && TheReviewState().sessionMode == kSessionReplay && GlobalOptions.VideoSound != 0 &&
      m_bVideoSoundAvailable) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSoundNeedsNormalSpeed), MB_OK | MB_ICONWARNING);
    // The method goes on with normal speed instead of returning, so the combo box and the menu go
    // back to normal as well.
    blockPeriodMs = 1000;
  }
  // A paused replay's stimuli meet the speed when it resumes.
  if (blockPeriodMs != 1000 && m_bRunning && !m_bPaused)
    if (auto* stimulus = static_cast<CEPInstrument*>(EvokedPotentialInstrument()); stimulus && stimulus->m_running)
      stimulus->StopWithNotice();
  m_nReplaySpeed = blockPeriodMs;
  m_channelSet.SetReplayPace(blockPeriodMs);
  // The test for a period above zero also protects the division: 500 gives a playback rate of 2.0,
  // 2000 gives 0.5.
  if (TheReviewState().sessionMode == kSessionReplay && blockPeriodMs > 0 && cameras::AnyCameraOpen()) {
    cameras::SetCameraPlaybackRate(1000.0 / blockPeriodMs);
    // The videos take a moment to play at the new speed; a running replay
    // then puts them back at the data's time, which the old speed left
    // them away from. Without videos the replay does not wait.
    Sleep(kVideoSpeedSettleMs);
    if (m_bRunning && !m_bPaused) cameras::ResyncCameras(m_channelSet.GetSessionTime());
  }
  // Normal speed is the starting choice, so a period that matches none of the cases below is shown
  // as normal. The combo items must stay in the order half, normal, two, four and eight times.
  UINT command = kSpeedHalf + 1;
  int item = 1;
  if (blockPeriodMs == 2000) {
    command = kSpeedHalf;
    item = 0;
  } else if (blockPeriodMs == 500) {
    command = kSpeedHalf + 2;
    item = 2;
  } else if (blockPeriodMs == 250) {
    command = kSpeedHalf + 3;
    item = 3;
  } else if (blockPeriodMs == 125) {
    command = kSpeedEighth;
    item = 4;
  }
  if (m_wndSpeedCombo.m_hWnd) m_wndSpeedCombo.SetCurSel(item);
  // Marking one command clears the others between the two ends, so the speed commands must keep
  // consecutive numbers.
  if (CMenu* menu = GetMenu()) menu->CheckMenuRadioItem(kSpeedHalf, kSpeedEighth, command, MF_BYCOMMAND);
}
