/*
 * Binds one chart control to an instrument window and routes commands, the context menu and size
 * changes between the two. It also holds at most one step control, and the session window's main
 * controls are disabled from its opening until ForgetStepControl.
 */
#include "instruments/CChartInstrument.h"

#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/ReviewState.h"
#include "instruments/InstrumentMenus.h"

CChartInstrument::CChartInstrument(UINT templateId, int chartId, CScreen* host, bool reviewCursor)
    : CInstrument(templateId, host), m_chartId(chartId), m_reviewCursor(reviewCursor) {}

CChartInstrument::~CChartInstrument() {
  // Detached before it is destroyed, because a closing control reports to its instrument, which is
  // going away here.
  if (!m_stepControl) return;
  m_stepControl->Detach();
  if (m_stepControl->m_hWnd) m_stepControl->DestroyWindow();
}

bool CChartInstrument::Reviewing() { return TheReviewState().sessionMode == kSessionReview; }

bool CChartInstrument::TakesBlocks() const { return Reviewing() || (m_running && !m_paused); }

BOOL CChartInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(m_chartId, this);
  // A control made from the template keeps its presses to itself.
  if (ChartTellsOfPresses() && m_chart.m_hWnd) m_chart.ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
  charts::Chart2D* chart = Chart();
  if (!chart) return TRUE;
  // Live, the chart asks for keys; in review the edit marker becomes a red dashed line at an x
  // value, if wanted.
  if (!Reviewing()) {
    chart->SetWantsKeys(true);
  } else if (m_reviewCursor) {
    charts::ChartMarker& cursor = chart->EditMarker();
    cursor.method = charts::MarkerMethod::ValueX;
    cursor.shown = true;
    cursor.color = RGB(255, 0, 0);
    cursor.pattern = charts::LinePattern::LongDash;
    cursor.width = 1;
  }
  return TRUE;
}

void CChartInstrument::OpenStepControl(StepControlled* owner, int group, int points, int visibleRange) {
  if (m_stepControl) {
    ::SetActiveWindow(m_stepControl->m_hWnd);
    return;
  }
  auto* control = new CVCRControl(m_screen, owner, group, points, visibleRange);
  control->SetMenuPoint(m_contextMenuPoint);
  // The member is set only after success, so a failed attempt leaves the main controls enabled and
  // a later request can try again.
  if (!control->Create()) {
    delete control;
    return;
  }
  m_stepControl = control;
  m_stepControl->ShowWindow(SW_SHOW);
  m_screen->EnableMainControls(false);
}

void CChartInstrument::ForgetStepControl() {
  m_stepControl = nullptr;
  m_screen->EnableMainControls(true);
}

void CChartInstrument::CloseStepControl() {
  // The control deletes itself and tells its instrument, which forgets it.
  if (m_stepControl && m_stepControl->m_hWnd) m_stepControl->DestroyWindow();
}

LRESULT CChartInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero high word marks a menu command; one that OnCommand declines goes on to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) {
    CMenu loaded;
    if (const HMENU popup = BuildContextMenu(loaded)) TrackInstrumentMenu(*this, m_chart, popup, m_contextMenuPoint);
    return 0;
  }
  // Sizes can arrive before the instrument is ready and the chart bound; those are passed over.
  if (message == WM_SIZE && m_initialised && m_chart.m_hWnd) {
    instrument_chart::FitToClient(*this, m_chart, Chart());
    OnChartSized();
  }
  return result;
}
