// The line graph's window, chart set-up, lines, ranges and template curve.
#include "instruments/CLinegraphInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "charts/ChartWindow.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "instruments/TemplateCurve.h"
#include "instruments/ValueBlocks.h"
#include "win32/DialogTemplate.h"

namespace {

// The height of one line of dialog text, which the chart keeps free right
// of the plot for each axis of labels.
constexpr int kTextLineHeight = 16;
constexpr int kCaptionHeight = 18;
// The axes' mark sizes, ordinary and with the large font chosen.
constexpr double kLinegraphAxisFont = 8.0;
constexpr double kLinegraphLargeAxisFont = 14.0;

// The caption strip over the chart control.
void RegisterLinegraphTemplate(const CLinegraphInstrument::Layout& layout) {
  // The dialog template names the chart's window class, and a dialog with a control of an
  // unregistered class cannot be created, so the class is registered first.
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 80;
  // The caption has no WS_VISIBLE, so it stays hidden until LayoutChart or ShowNameCaption shows
  // it. The positions here are provisional dialog units that LayoutChart replaces with pixels.
  dialog.items.push_back({layout.captionId, u"Edit", u"", ES_CENTER | ES_READONLY, 0, 0, 0, 200, 10});
  dialog.items.push_back({layout.chartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, 10, 200, 70});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(layout.templateId), std::move(dialog));
}

// Places the origin at the limit nearest zero when the range leaves zero out: -10 to -2 gives
// Maximum, 2 to 10 gives Minimum. The comparisons are strict, so a range that touches zero, such
// as 0 to 10, stays Automatic.
charts::OriginPlacement OriginFor(double minimum, double maximum) {
  if (minimum < 0 && maximum < 0) return charts::OriginPlacement::Maximum;
  if (minimum > 0 && maximum > 0) return charts::OriginPlacement::Minimum;
  return charts::OriginPlacement::Automatic;
}

// Rounds up to the next multiple of 0.0001; values already on one stay.
double RoundUpToLinegraphStep(double value) {
  const double steps = value * 10000.0;
  const double whole = std::round(steps);
  // The tolerance catches products that binary rounding leaves a hair beside a whole number;
  // without it such a value could climb one step at each call. 0.12341 gives 1234.1 steps and
  // becomes 0.1235, while 0.1234 stays. Negative values move towards zero: -0.12345 becomes
  // -0.1234.
  return (std::fabs(steps - whole) < 1e-6 ? whole : std::ceil(steps)) / 10000.0;
}

}  // namespace

CLinegraphInstrument::CLinegraphInstrument(CScreen* host, int kind) : CLinegraphInstrument(host, kind, Layout{}) {}

CLinegraphInstrument::CLinegraphInstrument(CScreen* host, int kind, const Layout& layout)
    : CInstrument(layout.templateId, host), m_kind(kind), m_caption(false, false), m_layout(layout) {
  RegisterLinegraphTemplate(layout);
  // Both sources point into this object's own guides, so a later change of a guide's value is seen
  // through them without copying. The pointers hold only as long as the object stays where it is.
  m_threshold1Source = &m_guides[0].value;
  m_threshold2Source = &m_guides[1].value;
  m_sizeClass = 1;
  for (GraphInput& input : m_inputs) input.lastValue = input.lastDamped = acq::kNoData;
  m_colorChanges.resize(kMaxChanges);
  m_inhibitChanges.resize(kMaxChanges);
  if (IsSingle()) m_y2Count = 0;
}

CLinegraphInstrument::~CLinegraphInstrument() { EndDrag(true); }

BOOL CLinegraphInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(m_layout.chartId, this);
  m_caption.SubclassDlgItem(m_layout.captionId, this);
  charts::Chart2D* chart = Chart();
  if (!chart) return TRUE;
  chart->EditGroup(1).axis = charts::AxisId::Y;
  chart->EditGroup(2).axis = charts::AxisId::Y2;
  chart->Data(1).SetSeriesCount(m_layout.signalSeries);
  // The multi-line graph has six series on the right axis as well. A single graph needs the second
  // group only when its layout puts the template curve there, and then with one series.
  chart->Data(2).SetSeriesCount(!IsSingle() ? 6 : m_layout.templateGroup == 2 ? 1 : 0);
  for (int group = 1; group <= 2; ++group)
    for (int series = 1; series <= chart->Data(group).SeriesCount(); ++series) {
      charts::SeriesStyle& style = chart->EditStyle(group, series);
      style.pattern = charts::LinePattern::Solid;
      style.symbol = charts::SymbolShape::None;
      chart->Data(group).SetPoints(series, 0);
    }
  if (IsSingle()) {
    chart->Data(1).SetState(m_layout.threshold2Series, charts::SeriesState::Hidden);
    if (m_layout.templateGroup == 1) chart->Data(1).SetState(kTemplateUpper, charts::SeriesState::Hidden);
  }
  chart->EditAxis(charts::AxisId::Y2).shown = false;
  m_windowStart = m_screen->GetCurrentSessionTime();
  const bool review = TheReviewState().sessionMode == kSessionReview;
  if (!review) UpdateTimeAxis();
  if (review) {
    charts::ChartMarker& marker = chart->EditMarker();
    marker.method = charts::MarkerMethod::ValueX;
    marker.shown = true;
    marker.position = TheReviewState().reviewTime;
    // The overlay callback captures this object, so the chart must not call it after the graph is
    // gone.
    chart->SetOverlay([this](HDC hdc, const RECT& plot) { DrawSelectionOverlay(hdc, plot); });
    m_markerTip.Create(this, m_chart.GetSafeHwnd());
  }
  chart->SetWantsKeys(true);
  chart->SetListener(this);
  // The same gap marker on both groups.
  chart->Data(2).SetHoleValue(chart->Data(1).HoleValue());
  // Set last, because WM_SIZE can arrive while the dialog is still being built. Until then
  // WindowProc skips LayoutChart, which would otherwise work on a chart not yet subclassed and
  // configured.
  m_initialised = true;
  return TRUE;
}

LRESULT CLinegraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // The name caption on the graph's background, in its contrast.
      if (const auto brush = CTextControl::AnswerCtlColor({&m_caption}, wParam, lParam)) return *brush;
      break;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised) LayoutChart();
      return result;
    }
    case WM_TIMER:
      if (wParam == m_scaleTimer && m_scaleTimer != 0) {
        // The timer serves as a one-shot. Its id is cleared as it is killed, so SetScaleInfo sees
        // no pending timer and a late WM_TIMER no longer matches.
        KillTimer(std::exchange(m_scaleTimer, 0));
        ScaleToGuideLines();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // Escape is consumed only while a drag has the mouse captured; otherwise the key goes on to
      // the base class.
      if (wParam == VK_ESCAPE && TheLinegraphDrag().captured) {
        EndDrag(false);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Returning 0 keeps Alt from the default handling, which would activate the window's menu
      // and take the keyboard away from the graph.
      if (wParam == VK_MENU) {
        OnAltKey(message == WM_SYSKEYDOWN);
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      // The coordinates are signed: a monitor left of or above the primary one gives negative
      // values, and a menu called up from the keyboard gives -1, -1. Without the casts to short
      // these would turn into large positive numbers.
      OnContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_COMMAND:
      if (OnGraphCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

void CLinegraphInstrument::LayoutChart() {
  if (!m_chart.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const bool caption = IsSingle() && (IsDesignMode() || m_showName);
  // Only a name the session shows takes room from the graph: on the
  // designer's canvas it lies over the graph's top, which keeps the size
  // the session gives it.
  const int top = caption && m_showName ? kCaptionHeight : 0;
  if (m_caption.m_hWnd) {
    ::SetWindowPos(m_caption.m_hWnd, HWND_TOP, 0, 0, client.Width(), kCaptionHeight, 0);
    m_caption.ShowWindow(caption ? SW_SHOW : SW_HIDE);
  }
  // The height is held at zero when the window is lower than the caption. With a client height of
  // 300 and a shown name, the chart starts at 18, is 282 high, and its area runs from 3 to 279.
  const int chartHeight = std::max<int>(0, client.Height() - top);
  m_chart.MoveWindow(0, top, client.Width(), chartHeight);
  // The chart area leaves 3 pixels above and below.
  if (charts::Chart2D* chart = Chart()) chart->EditArea().location = RECT{0, 3, client.Width(), chartHeight - 3};
  ApplyLargeFont();
}

void CLinegraphInstrument::ApplyLargeFont() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // The plot keeps fixed margins that leave the larger labels their room;
  // the multi-line graph's right axis labels take as much as the left's.
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? kLinegraphLargeAxisFont : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  margins.bottom = m_largeFont ? 38 : 21;
  margins.top = m_largeFont ? 21 : 16;
  margins.left = m_largeFont ? 72 : 45;
  margins.right = !IsSingle() ? margins.left : m_largeFont ? 45 : 25;
  // The templated line enlarges its time labels only.
  if (!HasReviewTools()) return;
  const double size = m_largeFont ? kLinegraphLargeAxisFont : kLinegraphAxisFont;
  for (charts::AxisId axis : {charts::AxisId::Y, charts::AxisId::Y2}) chart->EditAxis(axis).fontSize = size;
}

void CLinegraphInstrument::ShowNameCaption() {
  if (!m_caption.m_hWnd) return;
  m_caption.SetBkColor(m_backgroundColor);
  m_caption.SetTextColor(ContrastColor(m_backgroundColor));
  m_caption.SetWindowText(m_name);
  m_caption.ShowWindow(SW_SHOW);
}

void CLinegraphInstrument::ApplyTraceStyles() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  // The right group is styled only while its axis is in use. A single graph has one trace, or two
  // when a colour change is set, and gives both the same line width.
  const int groups = !IsSingle() && HasY2() ? 2 : 1;
  for (int group = 1; group <= groups; ++group) {
    const int traces = IsSingle() ? (m_colorChange ? 2 : 1) : (group == 1 ? m_y1Count : m_y2Count);
    for (int j = 1; j <= traces; ++j) {
      // The inputs lie in blocks of four, left axis first: group 1 trace 1 is input 0, and group 2
      // trace 1 is (2 - 1) * 4 + 1 - 1 = 4.
      const GraphInput& input = m_inputs[(group - 1) * 4 + j - 1];
      charts::SeriesStyle& style = chart->EditStyle(group, j);
      // Reports are printed on white: a white trace is drawn black there.
      style.color = m_reportLook && input.color == RGB(255, 255, 255) ? RGB(0, 0, 0) : input.color;
      style.lineWidth = IsSingle() ? m_lineWidth : input.width;
    }
  }
  chart->SetBatched(false);
}

void CLinegraphInstrument::ApplyChartColors() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const COLORREF background = m_reportLook ? RGB(255, 255, 255) : m_backgroundColor;
  const COLORREF text = m_reportLook ? RGB(0, 0, 0) : m_textColor;
  chart->SetBackground(background);
  chart->EditArea().plotBackground = background;
  // The index is 0 for the time axis, 1 for the left and 2 for the right. An axis's own colour
  // counts only on the multi-line graph and off the report; everything else takes the common text
  // colour.
  auto colourOf = [&](int axis) { return !IsSingle() && m_customAxisColor[axis] && !m_reportLook ? m_axisColor[axis] : text; };
  chart->EditAxis(charts::AxisId::X).lineColor = colourOf(0);
  chart->EditAxis(charts::AxisId::Y).lineColor = colourOf(1);
  if (HasY2()) chart->EditAxis(charts::AxisId::Y2).lineColor = colourOf(2);
}

void CLinegraphInstrument::ApplyGrid() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartGrid& grid = chart->EditAxis(id).grid;
    grid.pattern = m_grid ? charts::LinePattern::Dotted : charts::LinePattern::None;
    grid.color = m_gridColor;
  }
}

// Styles one threshold or guide series and shows it. A fixed line is laid as two points, from time
// 0 to kLineEnd, so it crosses any visible time window without being redrawn as the window moves.
void CLinegraphInstrument::DrawThresholdLine(int group, int series, double value) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(group);
  data.SetBatched(true);
  // Guides are stored in pairs per axis: group 1 has 0 and 1, group 2 has 2 and 3. The second
  // series of group 2 thus gives (2 - 1) * 2 + 1 = 3.
  const int guide = (group - 1) * 2 + (series == m_layout.threshold2Series ? 1 : 0);
  COLORREF color = group == 1 ? kThresholdColor : kSecondThresholdColor;
  if (IsSingle()) {
    color = series == kThreshold1 ? kThresholdColor : kSecondThresholdColor;
  } else if (m_guides[guide].custom && m_guides[guide].customColor) {
    color = m_guides[guide].color;
  }
  charts::SeriesStyle& style = chart->EditStyle(group, series);
  style.color = style.symbolColor = color;
  style.symbol = charts::SymbolShape::None;
  // On the multi-line graph a guide that follows a source gets only its look here; its points come
  // from DrawLinkedGuideLine or UpdateLinkedGuideLines, and laying two points now would wipe the
  // recorded course. In design mode the stored value is drawn instead.
  if (IsSingle() || m_guides[guide].type == 0 || IsDesignMode()) {
    data.SetPoints(series, 2);
    data.SetX(series, 1, 0.0);
    data.SetY(series, 1, value);
    data.SetX(series, 2, kLineEnd);
    data.SetY(series, 2, value);
  }
  data.SetState(series, charts::SeriesState::Shown);
  data.SetBatched(false);
}

// Shows the fixed and followed lines of a live session and hides them in review. There
// ApplyGuideLines brings back the multi-line graph's guides that are marked for review, so it has
// to run after this method.
void CLinegraphInstrument::ApplyThresholdLines() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const bool review = TheReviewState().sessionMode == kSessionReview;
  auto drawOrHide = [&](int group, int series, const Guide& guide) {
    if (guide.on && !review)
      DrawThresholdLine(group, series, guide.value);
    else
      chart->Data(group).SetState(series, charts::SeriesState::Hidden);
  };
  if (IsSingle()) {
    drawOrHide(1, kThreshold1, m_guides[0]);
    drawOrHide(1, m_layout.threshold2Series, m_guides[1]);
    return;
  }
  drawOrHide(1, kGuide1, m_guides[0]);
  drawOrHide(1, kGuide2, m_guides[1]);
  if (HasY2()) {
    drawOrHide(2, kGuide1, m_guides[2]);
    drawOrHide(2, kGuide2, m_guides[3]);
  } else {
    // Without a right axis its guides are hidden explicitly, since they may still be shown from a
    // time when the axis was in use.
    chart->Data(2).SetState(kGuide1, charts::SeriesState::Hidden);
    chart->Data(2).SetState(kGuide2, charts::SeriesState::Hidden);
  }
}

// Takes a new first threshold while the graph is running and ignores it otherwise. The guide is
// also switched on, so a threshold that was off appears with its first value.
void CLinegraphInstrument::SetThresholdValue(float value) {
  if (!m_running) return;
  m_guides[0].value = value;
  m_guides[0].on = true;
  DrawThresholdLine(1, IsSingle() ? kThreshold1 : kGuide1, value);
}

void CLinegraphInstrument::ApplyY1Range() {
  if (IsSingle()) {
    // On a single graph the right axis is a hidden copy of the left one. The template curve may
    // lie in the right group, and with a different range there it would be drawn out of scale
    // against the signal.
    m_y2Min = m_y1Min;
    m_y2Max = m_y1Max;
  }
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& y = chart->EditAxis(charts::AxisId::Y);
    y.minimum = m_y1Min;
    y.maximum = m_y1Max;
    y.origin = OriginFor(m_y1Min, m_y1Max);
  }
  if (IsSingle()) ApplyY2Range();
  // Only a template with relative amplitude is computed from the range limits, so only that one
  // must be laid again. One with absolute values is rescaled by the axis itself.
  if (!IsSingle() || !m_template || !m_amplitudeRelative) return;
  if (TheReviewState().sessionMode == kSessionReview) {
    ClearTemplate();
    LoadTemplateCurve(3, false);
    return;
  }
  if (!m_cycleTemplate) {
    ClearTemplate();
    LayTemplateOverWindow(false);
    return;
  }
  // The cycles are laid again from their first at the start they had, so a
  // new range keeps the course in step with the session.
  const double start = m_templateStart;
  ClearTemplate();
  // ClearTemplate has just set the start to zero, so the saved one is put back. Mode 2 without
  // restart then leaves it alone, and with the cycle count at 0 it lays the first copy exactly
  // there; mode 1 would move the start to the present window.
  m_templateStart = start;
  LoadTemplateCurve(2, false);
  ++m_cycleCount;
  LayTemplateCycles();
}

void CLinegraphInstrument::ApplyY2Range() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& y2 = chart->EditAxis(charts::AxisId::Y2);
    y2.minimum = m_y2Min;
    y2.maximum = m_y2Max;
  }
}

void CLinegraphInstrument::ApplyScaleRange() {
  // With a constant range the maximum follows from the minimum: minimum 20 and range 100 give 120,
  // whatever the maximum was before.
  if (IsSingle() && m_constantRange) m_y1Max = m_y1Min + m_range;
  ApplyY1Range();
  ApplyY2Range();
}

void CLinegraphInstrument::ApplyAxes() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  ApplyY2Range();
  chart->EditAxis(charts::AxisId::Y2).shown = HasY2();
  chart->EditArea().y2Space = HasY2() ? 3 * kTextLineHeight : 2 * kTextLineHeight;
  chart->SetBatched(false);
}

void CLinegraphInstrument::NormalizeRanges() {
  double* limits[2][2] = {{&m_y1Min, &m_y1Max}, {&m_y2Min, &m_y2Max}};
  const int axes = IsSingle() ? 1 : (HasY2() ? 2 : 1);
  // A scale step changes every axis shown: either one can refuse it.
  m_canIncrease = m_canDecrease = true;
  for (int axis = 0; axis < axes; ++axis) {
    double& minimum = *limits[axis][0];
    double& maximum = *limits[axis][1];
    minimum = RoundUpToLinegraphStep(minimum);
    maximum = RoundUpToLinegraphStep(maximum);
    const double span = std::fabs(maximum - minimum);
    // The small allowance is needed because the difference of two rounded limits can come out
    // slightly above 0.001, which would permit one decrease too many.
    if (span <= 0.001 + 1e-9) m_canDecrease = false;
    if (span >= (m_twoPolarity[axis] ? m_layout.twoPolarityDoublingLimit : 20000.0)) m_canIncrease = false;
  }
}

void CLinegraphInstrument::ClearSeries(int group, int series) {
  if (charts::Chart2D* chart = Chart()) chart->Data(group).SetPoints(series, 0);
}

// Removes the curve's points and resets its course, but keeps m_template and the name, so the
// curve can be loaded again. A caller that wants to keep the start must save it first, as
// ApplyY1Range does.
void CLinegraphInstrument::ClearTemplate() {
  ClearSeries(m_layout.templateGroup, m_layout.templateSeries);
  if (m_showAsTwoLines) ClearSeries(m_layout.templateGroup, kTemplateUpper);
  m_templateStart = m_templateEnd = m_templateLength = 0.0;
  m_cycleCount = 0;
  m_templatePoints = 0;
}

void CLinegraphInstrument::LayTemplateOverWindow(bool restart) {
  if (!m_cycleTemplate) {
    LoadTemplateCurve(1, restart);
    return;
  }
  // The first call lays copy 0 in mode 1; later calls append one copy in mode 2. The count is
  // raised only after the load, because LoadTemplateCurve uses it as the index of the copy it
  // lays.
  LoadTemplateCurve(m_cycleCount == 0 ? 1 : 2, restart && m_cycleCount == 0);
  ++m_cycleCount;
  LayTemplateCycles();
}

// Appends copies until the curve reaches past the window's end or the copy limit is met. With
// start 0, length 10 and window end 35, the copies end at 10, 20, 30 and 40, and the loop stops
// with a count of 4. A failed load clears m_template and so ends the loop too.
void CLinegraphInstrument::LayTemplateCycles() {
  // A template of length 0 has no period: one copy is all there is.
  while (m_template && m_templateLength > 0.0 && m_templateEnd <= WindowEnd() &&
         m_cycleCount < MaxTemplateCopies(m_templatePoints)) {
    LoadTemplateCurve(2, false);
    ++m_cycleCount;
  }
}

// Mode 1 lays the first copy and sets the start, mode 2 adds the copy numbered m_cycleCount, and
// mode 3 covers the recorded session in review. The caller counts the copies, and clears the old
// points first where a fresh course is wanted.
void CLinegraphInstrument::LoadTemplateCurve(int mode, bool restart) {
  charts::Chart2D* chart = Chart();
  if (!IsSingle() || !m_template || !chart) return;
  charts::ChartData& data = chart->Data(m_layout.templateGroup);
  const int lower = m_layout.templateSeries, upper = kTemplateUpper;
  const auto points = ReadTemplateCurve(m_templateName);
  if (!points) {
    // The graph goes on without its curve, and the name goes with the curve
    // it cannot show; the session never writes the name back, so the user
    // hears of it again at the next load (the designer's save drops it).
    CString text;
    text.Format(LoadLangString(1037), m_templateName.GetString());
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    m_template = false;
    m_templateName.Empty();
    for (int series : {lower, upper}) {
      data.SetPoints(series, 0);
      data.SetState(series, charts::SeriesState::Hidden);
    }
    return;
  }
  for (int series : {lower, upper}) {
    if (series == upper && !m_showAsTwoLines) break;
    charts::SeriesStyle& style = chart->EditStyle(m_layout.templateGroup, series);
    style.color = m_templateColor;
    // With two lines the template width is no longer a pen width: the pen is fixed at 2, and half
    // the width is handed to the copy routine through TemplateLines.
    style.lineWidth = m_showAsTwoLines ? 2 : m_templateWidth;
    style.symbol = charts::SymbolShape::None;
  }
  const TemplateLines lines{&data, lower, m_showAsTwoLines ? upper : 0, m_showAsTwoLines ? m_templateWidth / 2.0 : 0.0,
                            m_amplitudeRelative, m_y1Min, m_y1Max};
  m_templatePoints = points->size();
  data.SetBatched(true);
  if (mode != 3) {
    if (mode == 1 || restart) m_templateStart = m_relativity ? m_windowStart : 0.0;
    // Mode 2 keeps the copies laid before and adds one behind them.
    const int copy = mode == 1 ? 0 : m_cycleCount;
    // Copy 0 multiplies the previous length by zero, so a stale length does no harm. With start
    // 100 and length 60, copy 2 is shifted to 220 and ends at 280.
    const double shift = m_templateStart + copy * m_templateLength;
    m_templateLength = LayTemplateCopy(lines, *points, copy, shift);
    m_templateEnd = m_templateLength + m_templateStart + copy * m_templateLength;
  } else {
    // Review: the curve over the whole recorded session.
    m_templateLength = TemplateLength(*points);
    m_templateEnd = LayTemplateOverSession(lines, *points, TheReviewState().sessionLength);
  }
  data.SetBatched(false);
}

ScaleInfo CLinegraphInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_y1Min);
  info.maximum[0] = static_cast<float>(m_y1Max);
  if (IsSingle() && m_constantRange) info.maximumEditable[0] = false;
  auto thresholds = [&](int axis) {
    for (int t = 0; t < 2; ++t) {
      const Guide& guide = m_guides[axis * 2 + t];
      // A guide that follows a source is not reported as a threshold, since its value belongs to
      // the source. SetScaleInfo skips the same guides when values come back.
      info.thresholdPresent[axis][t] = guide.on && guide.type == 0;
      if (info.thresholdPresent[axis][t]) info.thresholds[axis][t] = static_cast<float>(guide.value);
    }
    info.instrumentWords[axis] = m_twoPolarity[axis];
  };
  thresholds(0);
  info.scaleLocked = m_autoScaling || m_scalesToGuides;
  if (!IsSingle() && HasY2()) {
    info.inputs = 2;
    info.minimum[1] = static_cast<float>(m_y2Min);
    info.maximum[1] = static_cast<float>(m_y2Max);
    thresholds(1);
  }
  return info;
}

bool CLinegraphInstrument::SetScaleInfo(ScaleInfo info) {
  // The session window writes the edited axis into the block's first field.
  const bool y2Edited = info.reserved == 1;
  bool y1Changed = false;
  // The block carries floats while the limits are doubles, so the limits are narrowed before
  // comparing. Otherwise an untouched 0.1 would differ from its own float copy and count as an
  // edit.
  if (info.minimum[0] != static_cast<float>(m_y1Min) || info.maximum[0] != static_cast<float>(m_y1Max)) {
    const double oldMin = m_y1Min, oldMax = m_y1Max;
    m_y1Min = info.minimum[0];
    m_y1Max = IsSingle() && m_constantRange ? m_y1Min + m_range : info.maximum[0];
    if (m_y1Min != oldMin || m_y1Max != oldMax) {
      y1Changed = true;
      ApplyY1Range();
      // The maximum was derived here rather than taken from the block, so the scale controls must
      // be told of it when they are showing this graph.
      if (IsSingle() && m_constantRange && TheReviewState().currentInstrument == this) PublishScaleInfo();
    }
  }
  bool guideChanged = false;
  auto takeGuides = [&](int axis) {
    for (int t = 0; t < 2; ++t) {
      Guide& guide = m_guides[axis * 2 + t];
      if (!guide.on || guide.type != 0 || guide.value == info.thresholds[axis][t]) continue;
      guide.value = info.thresholds[axis][t];
      guideChanged = true;
    }
  };
  if (!y2Edited && ScaleControlsMoveThresholds()) takeGuides(0);
  bool y2Changed = false;
  if (!IsSingle() && y2Edited) {
    if (info.minimum[1] != static_cast<float>(m_y2Min) || info.maximum[1] != static_cast<float>(m_y2Max)) {
      m_y2Min = info.minimum[1];
      m_y2Max = info.maximum[1];
      y2Changed = true;
    }
    takeGuides(1);
  }
  if ((IsSingle() && y1Changed) || y2Changed) ApplyY2Range();
  if (guideChanged) {
    ApplyThresholdLines();
    if (!IsSingle() && m_scalesToGuides && m_hWnd) {
      // A pending timer is started afresh, so a quick run of threshold changes leads to one
      // rescaling, 50 ms after the last of them, instead of one per change.
      if (m_scaleTimer) KillTimer(m_scaleTimer);
      m_scaleTimer = SetTimer(1, 50, nullptr);
    }
  }
  NormalizeRanges();
  MarkModified();
  return true;
}

void CLinegraphInstrument::GetThresholdBlock(ThresholdInfo& info) {
  info.threshold1 = m_guides[0].value;
  info.threshold2 = m_guides[1].value;
  // The left axis's range also in review, where a follower would otherwise
  // stand on an empty range.
  info.scaleMinimum = m_y1Min;
  info.scaleMaximum = m_y1Max;
  float value = m_inputs[0].lastValue;
  if (InReviewSession()) {
    // A follower shows the recording's value at the review time.
    const GraphInput& line = m_inputs[0];
    const std::optional<float> shown = ReviewTimeValue(*m_screen, line.channel, m_arrayGroups[0].isArray,
                                                       line.arrayItem, TheReviewState().reviewTime);
    // Without a recorded value at the review time the value word stays as the caller passed it;
    // the thresholds and the range are already filled in.
    if (!shown) return;
    value = *shown;
  } else {
    info.state[1] = ColorState() ? 1 : 0;  // the colour state; state[0] is the invert flag
  }
  // The float's bit pattern is copied, not its number converted, so a reader must take the word
  // back as a float in the same way.
  std::memcpy(&info.valueWord, &value, sizeof info.valueWord);
}

bool CLinegraphInstrument::ColorState() {
  if (m_colorChange == 2) return m_outputActive;
  return m_colorChange == 1 && IsInhibited();
}

void CLinegraphInstrument::DisableThreshold() {
  CInstrument::DisableThreshold();
  for (Guide& guide : m_guides) guide.on = false;
  m_kind = kSingleLine;
}

// With one threshold the value must lie strictly above or below it. With two, their order does not
// matter: for 80 and 20, m_outputAbove accepts 50 and refuses 90, and without it 10 and 90 are
// accepted and 50 refused. A value exactly on a threshold meets neither condition.
bool CLinegraphInstrument::IsOutputCondition(float value) const {
  if (!m_guides[1].on) return m_outputAbove ? value > m_guides[0].value : value < m_guides[0].value;
  const double low = std::min(m_guides[0].value, m_guides[1].value);
  const double high = std::max(m_guides[0].value, m_guides[1].value);
  return m_outputAbove ? low < value && value < high : value < low || value > high;
}

// Compares the thresholds with those noted at the last change, so the flag is true for just one
// call after a move. While the second threshold is off, a change of it does not count by itself,
// but its value is noted along with a move of the first.
void CLinegraphInstrument::NoteThresholdChange() {
  const bool dual = m_guides[1].on;
  m_thresholdsMoved =
      m_guides[0].value != m_blockThresholds[0] || (dual && m_guides[1].value != m_blockThresholds[1]);
  if (!m_thresholdsMoved) return;
  m_blockThresholds[0] = m_guides[0].value;
  m_blockThresholds[1] = m_guides[1].value;
}

int CLinegraphInstrument::GetFeedbackColor() {
  // The colour tells a follower whether the feedback condition holds, as it
  // did for the last block, whatever the graph's own colour change.
  return static_cast<int>(m_outputActive ? m_conditionColor : m_inputs[0].color);
}

bool CLinegraphInstrument::IsInhibited() {
  // An inhibiting channel takes precedence over an inhibiting instrument; with neither set the
  // graph is not inhibited.
  if (m_inhibitByChannel) return m_inhibited;
  // The inhibiting instrument's own output state: what several instruments
  // answer to IsOutputActive is whether their thresholds moved.
  return m_inhibitor && m_inhibitor->m_outputActive;
}

void CLinegraphInstrument::ConfigureChart(int look) {
  // The look must be stored before the calls below, because the colour and trace methods read it
  // to choose between screen and report colours. A caller that printed a report has to call again
  // with kScreenLook to get the screen colours back.
  m_reportLook = look == kReportLook;
  ApplyChartColors();
  ApplyTimeGridColor();
  ApplyMarkerLook();
  ApplyTraceStyles();
}

void CLinegraphInstrument::ApplyTimeGridColor() {
  charts::Chart2D* chart = Chart();
  if (!chart || !m_grid) return;
  // Reports print the time grid in the neutral grey the other report
  // charts use, whatever colour it has on the screen.
  chart->EditAxis(charts::AxisId::X).grid.color = m_reportLook ? ::GetSysColor(COLOR_BTNFACE) : m_gridColor;
}

void CLinegraphInstrument::ShowStoredColors() {
  // The contrast colour is worked out first, since ConfigureChart passes it on to the axes that
  // have no colour of their own.
  m_textColor = ContrastColor(m_backgroundColor);
  ConfigureChart(kScreenLook);
  if (m_caption.m_hWnd && m_caption.IsWindowVisible()) ShowNameCaption();
}

// Returns 1 when the bitmap was copied and 0 when there is no chart or the copy failed.
int CLinegraphInstrument::CopyChartToClipboard() {
  charts::Chart2D* chart = Chart();
  return chart && chart->CopyToClipboard(charts::kClipboardBitmap, m_hWnd) ? 1 : 0;
}
