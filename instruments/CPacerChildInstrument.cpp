/*
 * Shows a second picture of a pacer found elsewhere on the screen and has no breath cycle of its
 * own. Loading looks the parent up by the row's ParentID; from then on the parent is polled. Its
 * state is copied to ParentState and compared with Drawn, which records what the chart last
 * received, and its cycle time and value place the marker. The screen timer refreshes everything
 * without comparing, while the child's own timer redraws only what changed. Start and resume set
 * that timer; pause and stop kill it.
 */
#include "instruments/CPacerChildInstrument.h"

#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/PacerCurve.h"
#include "mfc/CMenu.h"

CPacerChildInstrument::CPacerChildInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static's initialiser runs once however many children are built, and before any of them can
  // call Create with this template id.
  static const bool registered = (pacer_curve::RegisterTemplate(kTemplateId, 0, 0), true);
  (void)registered;
}

BOOL CPacerChildInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(pacer_curve::kChartId, this);
  if (charts::Chart2D* chart = Chart()) pacer_curve::SetUpOnScreen(*chart);
  m_initialised = true;
  return TRUE;
}

int CPacerChildInstrument::LoadFromDatabase(int controlId) {
  CRecPacerChild row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  ParentID = row.ParentID;
  // The parent is loaded first: a child listed before it does not load.
  ParentPacer = m_screen->FindInstrument(-1, ParentID, true);
  if (!ParentPacer) return kLoadMissingRow;
  // Check mode ends here: the row and its parent have been verified, and no window is wanted.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // The first pull of the parent's state, so the new window has its colours and curve before any
  // timer runs.
  OnScreenTimer();
  MoveMarker(0, 0);
  return kLoaded;
}

void CPacerChildInstrument::MoveMarker(double x, double y) {
  if (charts::Chart2D* chart = Chart()) pacer_curve::MoveMarker(*chart, x, y);
}

// The background is taken over only here; OnChildTimer does not compare it.
void CPacerChildInstrument::OnScreenTimer() {
  if (ParentPacer) ParentPacer->GetPacerState(ParentState);
  m_backgroundColor = ParentState.backgroundColor;
  if (charts::Chart2D* chart = Chart()) {
    chart->SetBackground(m_backgroundColor);
    chart->EditArea().plotBackground = m_backgroundColor;
  }
  RestyleChildCurve();
  RebuildChildCurve();
}

void CPacerChildInstrument::RestyleChildCurve() {
  Drawn.lineColor = ParentState.lineColor;
  Drawn.symbolColor = ParentState.symbolColor;
  Drawn.lineWidth = ParentState.lineWidth;
  Drawn.symbolSize = ParentState.symbolSize;
  if (charts::Chart2D* chart = Chart()) pacer_curve::ApplyStyle(*chart, ParentState);
}

void CPacerChildInstrument::RebuildChildCurve() {
  Drawn.cyclePeriod = ParentState.cyclePeriod;
  Drawn.inDuration = ParentState.inDuration;
  Drawn.holdInDuration = ParentState.holdInDuration;
  Drawn.holdOutDuration = ParentState.holdOutDuration;
  if (charts::Chart2D* chart = Chart()) pacer_curve::BuildCurve(*chart, ParentState);
}

// Look and cycle are compared separately, so a new colour does not rebuild the curve. When the
// parent steps from 12 to 10 breaths a minute, its cyclePeriod goes from 5 to 6 s and only
// RebuildChildCurve runs.
void CPacerChildInstrument::OnChildTimer() {
  if (ParentPacer) ParentPacer->GetPacerState(ParentState);
  const PacerState& s = ParentState;
  if (s.lineColor != Drawn.lineColor || s.symbolColor != Drawn.symbolColor || s.lineWidth != Drawn.lineWidth ||
      s.symbolSize != Drawn.symbolSize)
    RestyleChildCurve();
  if (s.cyclePeriod != Drawn.cyclePeriod || s.inDuration != Drawn.inDuration ||
      s.holdInDuration != Drawn.holdInDuration || s.holdOutDuration != Drawn.holdOutDuration)
    RebuildChildCurve();
  PacerTiming timing;
  if (ParentPacer) ParentPacer->GetPacerTiming(timing);
  MoveMarker(timing.cycleTime, timing.pacerValue);
}

void CPacerChildInstrument::StartDisplay() {
  TimerId = m_hWnd ? SetTimer(kTimerId, kTimerPeriod, nullptr) : kTimerId;
  m_running = true;
}

void CPacerChildInstrument::StopDisplay() {
  if (!m_running) return;
  ResetDisplay();
  // After a pause TimerId is already 0 while m_running is still set, so a paused child can be
  // stopped without killing a timer twice.
  if (TimerId != 0 && m_hWnd) KillTimer(TimerId);
  TimerId = 0;
  CInstrument::StopDisplay();
}

void CPacerChildInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  if (TimerId != 0 && m_hWnd) KillTimer(TimerId);
  TimerId = 0;
  MoveMarker(0, 0);
  m_paused = true;
}

void CPacerChildInstrument::ResumeDisplay() {
  if (!m_paused) return;
  TimerId = m_hWnd ? SetTimer(kTimerId, kTimerPeriod, nullptr) : kTimerId;
  m_paused = false;
}

void CPacerChildInstrument::ResetDisplay() { MoveMarker(0, 0); }

ScaleInfo CPacerChildInstrument::GetScaleInfo(ScaleInfo& info) {
  info = ScaleInfo{};
  info.minimum[0] = 0.0f;
  info.maximum[0] = 100.0f;
  return info;
}

HMENU CPacerChildInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return loaded.m_hMenu;
}

LRESULT CPacerChildInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      OpenContextMenu(*this, m_chart, lParam);
      return 0;
    case WM_TIMER:
      OnChildTimer();
      return 0;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      // A size message can arrive before OnInitDialog has attached the chart, hence both
      // conditions. The top offset is 0 because no labels sit above this chart.
      if (m_initialised && m_chart.m_hWnd) pacer_curve::FitChart(m_chart, Chart(), 0, LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_COMMAND:
      // A nonzero high word marks a control notification or an accelerator, not a menu choice; the
      // base class gets those.
      if (HIWORD(wParam) != 0) break;
      switch (LOWORD(wParam)) {
        case kShowConnections:
        case 6004:
          ShowConnectedChannels(ParentPacer ? LoadLangString(1060) + ParentPacer->m_name + u"\n"
                                            : LoadLangString(1160) + u"\n",
                                0);
          return 0;
        case kHide:
          HideFromScreen();
          return 0;
        // These commands are swallowed so that the base class does not act on them.
        case 6002:
        case 6006:
        case 6007:
        case 6020:
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
