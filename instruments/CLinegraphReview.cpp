// The line graph in review: replay cursor, event and area marks, rejected
// segments, zoom, pointer conversions and the mouse drags on the chart.
#include <algorithm>
#include <cmath>
#include <vector>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/ReviewState.h"
#include "datafiles/SessionEventStore.h"

namespace {

// Turns mouse input on the chart into replay, zoom, marking and rejection during review, and draws
// the stored events and segments as chart series. A button press notes the kind of drag in one
// state shared by all line graphs, moves act on that kind, and the release carries out the result;
// the owner in that state tells whose drag it is. Changes go to the session's events or segments
// first and are then broadcast, and the handlers here read their parameters from the shared review
// state. Event marks are series of group 1 from kFirstMarker on, rejected segments are series of
// group 2.
constexpr int kHitReach = 4;  // pixels either side of a line the mouse finds
// These are the type numbers the session's events carry, so renumbering one would misread events
// that already exist.
enum EventKind : int {
  kUserMark = 1, kRejectionMark = 5, kOnMark = 7, kOffMark = 8, kAreaIn = 9, kAreaOut = 10, kLabelMark = 11,
  kSettingMark = 12,
};

// The kinds that m_hideNonSystemEvents takes off the graph: 6 and all those named above except the
// rejection mark 5 and the label mark 11.
bool IsUserKind(int kind) {
  return kind == 1 || kind == 6 || kind == 7 || kind == 8 || kind == 9 || kind == 10 || kind == 12;
}

// Case is ignored. A and A1 share a colour, as do B and B1, while A2 has its own; any other label,
// B2 or an empty one included, gets the last colour.
COLORREF LabelColour(const CString& label) {
  const auto& colors = TheReviewState().eventLook.labelColors;
  if (label.CompareNoCase(u"A") == 0 || label.CompareNoCase(u"A1") == 0) return colors[0];
  if (label.CompareNoCase(u"B") == 0 || label.CompareNoCase(u"B1") == 0) return colors[1];
  if (label.CompareNoCase(u"A2") == 0) return colors[2];
  return colors[3];
}

// A settings-change mark is shown only while the session replays its
// changes at their times; otherwise the mark has no line and no tip.
bool IsHiddenSettingsMark(const TSessionEvent& event) {
  return event.type == kLabelMark && !TheReviewState().multiSettingsSession;
}

template <class Visit>
void ForEachEvent(Visit&& visit) {
  // The visitor returns true to go on and false to stop, and may change the event in place. The
  // lock is held while it runs, and CanPlaceAreaMark starts a second walk from inside its visitor
  // through FindAreaPartner, so the lock has to allow nesting on one thread.
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION position = events.GetHeadPosition(); position;)
    if (!visit(*static_cast<TSessionEvent*>(events.GetNext(position)))) return;
}

// The area mark of the other kind with the same label, or null.
TSessionEvent* FindAreaPartner(const TSessionEvent& mark) {
  // Any type other than an In searches for an In, so callers pass area marks only. The first match
  // in list order is taken, and case is ignored.
  const int wanted = mark.type == kAreaIn ? kAreaOut : kAreaIn;
  const CString label = EventLabelText(mark.label);
  TSessionEvent* partner = nullptr;
  ForEachEvent([&](TSessionEvent& event) {
    if (event.type != wanted || EventLabelText(event.label).CompareNoCase(label) != 0) return true;
    partner = &event;
    return false;
  });
  return partner;
}

// An area mark's tip says which end of the area it is.
CString MarkerTipText(const TSessionEvent& mark) {
  constexpr int kInText = 6081, kOutText = 6082;
  const CString label = EventLabelText(mark.label);
  if (mark.type != kAreaIn && mark.type != kAreaOut) return label;
  return LoadLangString(mark.type == kAreaIn ? kInText : kOutText) + u": " + label;
}

// Puts the corners in order, whichever way the mouse went: (80, 60) and (30, 10) give left 30, top
// 10, right 80, bottom 60.
RECT Normalized(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// One state serves all the graphs, so a handler has to compare owner with itself before it acts on
// a drag.
LinegraphDragState& TheLinegraphDrag() {
  static LinegraphDragState state;
  return state;
}

// Null until something is assigned through the returned reference; ShowSegmentStatistics tests for
// that before it calls.
SegmentStatisticsRunner& TheSegmentStatisticsRunner() {
  static SegmentStatisticsRunner runner = nullptr;
  return runner;
}

// ---- Broadcasts ----

void CLinegraphInstrument::RefreshValue() {
  charts::Chart2D* chart = Chart();
  if (!chart || !InReviewSession()) return;
  charts::ChartMarker& marker = chart->EditMarker();
  // The position is a time on the X axis, not a pixel, so the cursor is given the review time as
  // it stands.
  marker.method = charts::MarkerMethod::ValueX;
  marker.shown = true;
  marker.position = TheReviewState().reviewTime;
}

void CLinegraphInstrument::AddEventMarker() {
  const ReviewState& state = TheReviewState();
  AddEventMarkerLine(state.markerTime, state.markerType, state.markerLabel);
}

// A mark is a new series at the end of group 1: two points with the same time, one far up and one
// far down, which make a vertical line. Series and points count from 1. Hidden user kinds get no
// series at all, so a later search by time cannot count on finding one.
void CLinegraphInstrument::AddEventMarkerLine(double time, int kind, const CString& label) {
  charts::Chart2D* chart = Chart();
  if (!chart || !HasReviewTools() || (m_hideNonSystemEvents && IsUserKind(kind))) return;
  charts::ChartData& data = chart->Data(1);
  const int n = data.SeriesCount() + 1;
  // Batching is closed at the end of the method; a return put in between would leave it on.
  data.SetBatched(true);
  data.SetSeriesCount(n);
  data.SetPoints(n, 2);
  data.SetX(n, 1, time);
  data.SetY(n, 1, kPlotReach);
  data.SetX(n, 2, time);
  data.SetY(n, 2, -kPlotReach);
  chart->EditStyle(1, n) = MarkerStyle(kind, label);
  // A rejection mark under a marker of the same time stays hidden; a label
  // mark hides the marker it lands on.
  const bool sameTime = n - 1 >= kFirstMarker && data.X(n - 1, 1) == time;
  if (sameTime && kind == kRejectionMark) data.SetState(n, charts::SeriesState::Hidden);
  if (sameTime && kind == kLabelMark) data.SetState(n - 1, charts::SeriesState::Hidden);
  data.SetBatched(false);
}

// Gives the line for a kind; a kind outside 1 to 12 gets no line pattern. FindMarkerSeries
// compares drawn series with this result, so a change of look here also changes what that search
// matches.
charts::SeriesStyle CLinegraphInstrument::MarkerStyle(int kind, const CString& label) const {
  charts::SeriesStyle style;
  style.color = MarkerBaseColor();
  style.symbol = charts::SymbolShape::None;
  if (kind < 1 || kind > 12) {
    style.pattern = charts::LinePattern::None;
    return style;
  }
  const EventMarkerLook& look = TheReviewState().eventLook;
  // Must come before the colours below: On, Off and setting marks take theirs from the review
  // settings, and the last assignment counts.
  instrument_chart::StyleEventMark(style, kind);
  if (kind == kOnMark) style.color = look.onColor;
  if (kind == kOffMark) style.color = look.offColor;
  if (kind == kSettingMark) style.color = LabelColour(label);
  return style;
}

// Switches the marks between screen and report colours. The saved colours lie in series order,
// with entry 0 for series kFirstMarker, so marks must not be reordered between taking the report
// look and leaving it.
void CLinegraphInstrument::ApplyMarkerLook() {
  charts::Chart2D* chart = Chart();
  if (!chart || !HasReviewTools()) return;
  const int count = chart->Data(1).SeriesCount();
  if (!m_reportLook) {
    // The size test covers marks added since the colours were saved: they have no entry and keep
    // the colour they have. With nothing saved the loop does nothing.
    for (int n = kFirstMarker; n <= count && n - kFirstMarker < static_cast<int>(m_markerScreenColors.size()); ++n)
      chart->EditStyle(1, n).color = m_markerScreenColors[n - kFirstMarker];
    m_markerScreenColors.clear();
    return;
  }
  // A second report look keeps the screen's colours taken by the first.
  if (!m_markerScreenColors.empty()) return;
  // A series does not tell which kind of event it came from, so the marks that keep their colour
  // are recognised by having exactly the time of a setting event. All others turn black.
  std::vector<double> settingTimes;
  ForEachEvent([&](const TSessionEvent& event) {
    if (event.type == kSettingMark) settingTimes.push_back(event.time);
    return true;
  });
  for (int n = kFirstMarker; n <= count; ++n) {
    COLORREF& color = chart->EditStyle(1, n).color;
    m_markerScreenColors.push_back(color);
    const double time = chart->Data(1).X(n, 1);
    if (std::find(settingTimes.begin(), settingTimes.end(), time) == settingTimes.end()) color = RGB(0, 0, 0);
  }
}

COLORREF CLinegraphInstrument::MarkerBaseColor() const { return m_reportLook ? RGB(0, 0, 0) : m_textColor; }

// Restyles a line already drawn after its mark changed type. The line is found by its time and
// previous type, then given the new look; kinds other than In, Out and user marks get just the
// base colour and no symbol.
void CLinegraphInstrument::AddMarkerLine() {
  charts::Chart2D* chart = Chart();
  if (!chart || !HasReviewTools() || m_hideNonSystemEvents) return;
  const ReviewState& state = TheReviewState();
  const int series = FindMarkerSeries(state.markerTime, state.previousMarkerType);
  if (series == 0) return;
  charts::SeriesStyle& style = chart->EditStyle(1, series);
  style.color = MarkerBaseColor();
  style.symbol = charts::SymbolShape::None;
  const int kind = state.markerType;
  if (kind == kAreaIn || kind == kAreaOut || kind == kUserMark) instrument_chart::StyleEventMark(style, kind);
  chart->Refresh();
}

void CLinegraphInstrument::RemoveEventMarker() { RemoveFoundMarker(); }

void CLinegraphInstrument::RemoveFoundMarker() {
  charts::Chart2D* chart = Chart();
  const ReviewState& state = TheReviewState();
  // Hidden user kinds have no line of their own here: a series at that
  // time belongs to another mark.
  if (!chart || !HasReviewTools() || (m_hideNonSystemEvents && IsUserKind(state.markerType))) return;
  if (const int series = FindMarkerSeries(state.markerTime))
    chart->Data(1).SetState(series, charts::SeriesState::Removed);
}

void CLinegraphInstrument::RemoveSegment() {
  const ReviewState& state = TheReviewState();
  // A channel of -1 addresses every graph; any other number only the graph whose first input shows
  // that channel.
  if (state.segmentChannel != -1 && state.segmentChannel != m_inputs[0].channel) return;
  RemoveSegmentBand(state.segmentStart, state.segmentEnd);
}

void CLinegraphInstrument::SelectSegment() {
  // The segment now belongs to another graph's channel: its band leaves
  // every other graph.
  const TSessionSegment* segment = TheLinegraphDrag().rejection;
  if (!segment || segment->channel == m_inputs[0].channel) return;
  RemoveSegmentBand(segment->start, segment->end);
}

// A band is recognised by its corners: point 1 carries the start and point 4 the end, in the order
// AddSegment writes them. The comparison is exact, so pass the very times the band was drawn with.
void CLinegraphInstrument::RemoveSegmentBand(double start, double end) {
  charts::Chart2D* chart = Chart();
  if (!chart || !IsSingle() || !HasReviewTools()) return;
  charts::ChartData& bands = chart->Data(2);
  for (int series = 1; series <= bands.SeriesCount(); ++series)
    if (bands.X(series, 1) == start && bands.X(series, 4) == end) {
      bands.SetState(series, charts::SeriesState::Removed);
      return;
    }
}

// Empties group 2 without touching the stored segments; RefreshSegments can draw the bands again
// from them.
void CLinegraphInstrument::ClearSegmentSelection() {
  charts::Chart2D* chart = Chart();
  if (!chart || !IsSingle() || !HasReviewTools()) return;
  chart->Data(2).SetSeriesCount(0);
  ClearSelection();
}

// Cutting the count to just below kFirstMarker drops every mark at once and keeps the trace, guide
// and template series in front of them.
void CLinegraphInstrument::EndMarkerEdit() {
  if (charts::Chart2D* chart = Chart(); chart && HasReviewTools()) chart->Data(1).SetSeriesCount(kFirstMarker - 1);
}

// Works in each graph that gets the broadcast, and finds the line by the time it had before this
// step. markFoundTime must therefore stay at the old time until all graphs have moved their line.
void CLinegraphInstrument::MoveFoundMarker() {
  charts::Chart2D* chart = Chart();
  LinegraphDragState& drag = TheLinegraphDrag();
  if (!chart || !drag.hoveredMark) return;
  const int series = FindMarkerSeries(drag.markFoundTime);
  if (series == 0) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  // Both points get the new time; moving one alone would slant the line.
  data.SetX(series, 1, TheReviewState().markerTime);
  data.SetX(series, 2, TheReviewState().markerTime);
  data.SetBatched(false);
}

// Draws the segment in the shared review state as a closed outline of five points. A segment from
// 2.0 to 3.5 has the times 2.0, 2.0, 3.5, 3.5, 2.0, and the last point repeats the first.
void CLinegraphInstrument::AddSegment() {
  charts::Chart2D* chart = Chart();
  const ReviewState& state = TheReviewState();
  if (!chart || !IsSingle() || !HasReviewTools()) return;
  if (state.segmentChannel != -1 && state.segmentChannel != m_inputs[0].channel) return;
  charts::ChartData& data = chart->Data(2);
  const int n = data.SeriesCount() + 1;
  // The band starts at zero when the signal has one polarity, and reaches far below zero when it
  // has two.
  const double bottom = m_twoPolarity[0] ? -kPlotReach : 0.0;
  data.SetBatched(true);
  data.SetSeriesCount(n);
  charts::SeriesStyle& style = chart->EditStyle(2, n);
  style.color = kBandColor;
  style.symbol = charts::SymbolShape::None;
  const double xs[5] = {state.segmentStart, state.segmentStart, state.segmentEnd, state.segmentEnd, state.segmentStart};
  const double ys[5] = {bottom, kPlotReach, kPlotReach, bottom, bottom};
  data.SetPoints(n, 5);
  for (int i = 0; i < 5; ++i) {
    data.SetX(n, i + 1, xs[i]);
    data.SetY(n, i + 1, ys[i]);
  }
  data.SetBatched(false);
}

void CLinegraphInstrument::RefreshSegments() {
  charts::Chart2D* chart = Chart();
  if (!chart || !IsSingle() || !HasReviewTools()) return;
  // AddSegment only appends, so the old bands have to go first or each would be there twice.
  chart->Data(2).SetSeriesCount(0);
  std::vector<TSessionSegment> segments;
  CopySessionSegments(segments);
  ReviewState& state = TheReviewState();
  // AddSegment takes its input from the shared state, so each segment is lent to it there. The
  // three fields are put back afterwards, and a caller that was using them finds its own segment
  // again.
  const ReviewState saved = state;
  for (const TSessionSegment& segment : segments) {
    state.segmentStart = segment.start;
    state.segmentEnd = segment.end;
    state.segmentChannel = segment.channel;
    AddSegment();
  }
  state.segmentStart = saved.segmentStart;
  state.segmentEnd = saved.segmentEnd;
  state.segmentChannel = saved.segmentChannel;
}

void CLinegraphInstrument::RedrawEventMarks() {
  if (!HasReviewTools()) return;
  // The marks are drawn from nothing each time. The events are copied under the list lock and
  // drawn after it is released, in list order, on which the rule for marks of the same time
  // depends.
  EndMarkerEdit();
  std::vector<TSessionEvent> events;
  ForEachEvent([&](TSessionEvent& event) {
    if (!IsHiddenSettingsMark(event)) events.push_back(event);
    return true;
  });
  for (const TSessionEvent& event : events) AddEventMarkerLine(event.time, event.type, EventLabelText(event.label));
}

namespace {

// After a change of the event list every line graph of the screen shows it.
void RedrawAllEventMarks(CScreen& screen) {
  // Sorting comes before the redraw, since each graph adds its marks in list order.
  ResortSessionEvents();
  TheReviewState().reviewChanged = true;
  for (CInstrument* instrument : screen.Instruments())
    if (auto* graph = dynamic_cast<CLinegraphInstrument*>(instrument)) graph->RedrawEventMarks();
  // The sort rebuilds the events, so a pointer taken before it must not be used again. The next
  // mouse move finds the mark anew.
  TheLinegraphDrag().hoveredMark = nullptr;
}

void SetLabel(TSessionEvent& event, const CString& label) {
  // One unit is held back for the closing zero: a longer label is cut to kEventLabelUnits - 1, and
  // the fill below has already put zeros behind it.
  const int units = std::min(label.GetLength(), kEventLabelUnits - 1);
  std::fill(std::begin(event.label), std::end(event.label), u'\0');
  std::copy_n(label.GetString(), units, event.label);
}

// The label Walk and the number 3 give Walk3.
CString NumberedLabel(const CString& label, int number) {
  CString numbered;
  numbered.Format(u"%s%d", label.GetString(), number);
  return numbered;
}

// Both ends get one label, since FindAreaPartner knows an area's marks only by it. The order of
// the arguments fixes which mark opens the area.
void MakeArea(TSessionEvent& on, TSessionEvent& off, const CString& label) {
  on.type = kAreaIn;
  off.type = kAreaOut;
  SetLabel(on, label);
  SetLabel(off, label);
}

// The bulk conversions ask one label for all the marks they change.
constexpr std::int64_t kNoEventTime = -1;

}  // namespace

// No is the default button, so a stray Enter leaves the events as they are.
bool CLinegraphInstrument::ConfirmBulkChange(int text) {
  return ShowAppMessage(m_hWnd, LoadLangString(text), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void CLinegraphInstrument::EditEventLabel() {
  TSessionEvent* mark = TheLinegraphDrag().hoveredMark;
  if (!mark) return;
  const CString old = EventLabelText(mark->label);
  CString label = old;
  // The editor takes the time in whole thousandths: 12.5 becomes 12500. Cancelling returns before
  // anything has changed.
  if (!m_screen->EditMarkerLabel(this, label, mark->type, static_cast<std::int64_t>(mark->time * 1000))) return;
  // Partners are matched by label: an In takes its Out (or the open area)
  // along, or the area would fall apart.
  if (mark->type == kAreaIn) {
    if (TSessionEvent* out = FindAreaPartner(*mark)) SetLabel(*out, label);
    ReviewState& state = TheReviewState();
    if (state.areaOpen && state.openAreaLabel.CompareNoCase(old) == 0) state.openAreaLabel = label;
  }
  // The mark itself comes last, because FindAreaPartner above compares with the label the mark
  // still carries. Relabelled first, it would look for an Out with the new label and miss its own.
  SetLabel(*mark, label);
  RedrawAllEventMarks(*m_screen);
}

void CLinegraphInstrument::DeleteEventMark() {
  const TSessionEvent* mark = TheLinegraphDrag().hoveredMark;
  // Only user marks and In marks are deleted on their own; an Out mark goes together with its In.
  if (!mark || (mark->type != kUserMark && mark->type != kAreaIn)) return;
  // An area goes with both of its marks; an In without its Out is the open
  // area, which closes with it so that new areas can be marked.
  if (mark->type == kAreaIn) {
    if (const TSessionEvent* out = FindAreaPartner(*mark))
      RemoveSessionEvent(out->time, kAreaOut);
    else TheReviewState().areaOpen = false;
  }
  RemoveSessionEvent(mark->time, mark->type);
  RedrawAllEventMarks(*m_screen);
}

void CLinegraphInstrument::DeleteEventsOfKinds(std::initializer_list<int> kinds, int question) {
  if (!ConfirmBulkChange(question)) return;
  // Removing an event while the list is being walked would pull the walk's position from under it.
  // The events are therefore noted by time and type first and removed after the walk.
  std::vector<std::pair<double, int>> doomed;
  ForEachEvent([&](TSessionEvent& event) {
    if (std::find(kinds.begin(), kinds.end(), event.type) != kinds.end()) doomed.emplace_back(event.time, event.type);
    return true;
  });
  for (const auto& [time, type] : doomed) RemoveSessionEvent(time, type);
  // The open area's In mark is among those removed, so the area must count as closed, or the next
  // mark would be placed as the Out of an In that is gone.
  if (std::find(kinds.begin(), kinds.end(), kAreaIn) != kinds.end()) TheReviewState().areaOpen = false;
  RedrawAllEventMarks(*m_screen);
}

void CLinegraphInstrument::ConvertTemporaryMarks() {
  constexpr int kQuestion = 6140;
  CString label;
  // The editor opens only after a Yes, because || stops at the first failure. A cancel in either
  // window leaves all marks unchanged.
  if (!ConfirmBulkChange(kQuestion) || !m_screen->EditMarkerLabel(this, label, kOnMark, kNoEventTime)) return;
  int number = 0;
  ForEachEvent([&](TSessionEvent& event) {
    if (event.type != kOnMark && event.type != kOffMark) return true;
    event.type = kUserMark;
    // On and Off marks share one count in list order: an On, an Off and an On under the label M
    // become M1, M2 and M3.
    SetLabel(event, NumberedLabel(label, ++number));
    return true;
  });
  RedrawAllEventMarks(*m_screen);
}

void CLinegraphInstrument::ConvertOnOffPairs(bool all) {
  if (!all) {
    ConvertOnOffPair();
    return;
  }
  constexpr int kQuestion = 6137;
  CString common;
  if (!ConfirmBulkChange(kQuestion) || !m_screen->EditMarkerLabel(this, common, kOnMark, kNoEventTime)) return;
  // The On marks are gathered before any is converted, so the walk never meets a mark whose type
  // has just changed.
  std::vector<TSessionEvent*> ons;
  ForEachEvent([&](TSessionEvent& event) {
    if (event.type == kOnMark) ons.push_back(&event);
    return true;
  });
  // The number rises only when a partner is found: of three On marks with the second unpaired, the
  // first and third become areas 1 and 2, and the second stays an On mark after a message.
  int number = 0;
  for (TSessionEvent* on : ons) {
    if (TSessionEvent* off = FindMarkerPartner(on))
      MakeArea(*on, *off, NumberedLabel(common, ++number));
    else
      TellNoPartner();
  }
  RedrawAllEventMarks(*m_screen);
}

void CLinegraphInstrument::TellNoPartner() {
  constexpr int kNoPartnerText = 6136;
  ShowAppMessage(m_hWnd, LoadLangString(kNoPartnerText), MB_OK | MB_ICONINFORMATION);
}

// The hovered mark may be either end of the pair. Whichever it is, the On mark becomes the In and
// the Off mark the Out.
void CLinegraphInstrument::ConvertOnOffPair() {
  TSessionEvent* mark = TheLinegraphDrag().hoveredMark;
  if (!mark || (mark->type != kOnMark && mark->type != kOffMark)) return;
  // Asked as an area's label: the editor keeps those unique, and an area's
  // marks find each other by it.
  CString label;
  if (!m_screen->EditMarkerLabel(this, label, kAreaIn, static_cast<std::int64_t>(mark->time * 1000))) return;
  TSessionEvent* partner = FindMarkerPartner(mark);
  // Without a partner nothing has been changed yet, so the label just entered is dropped and the
  // mark stays as it was.
  if (!partner) {
    TellNoPartner();
    return;
  }
  if (mark->type == kOnMark) MakeArea(*mark, *partner, label);
  else MakeArea(*partner, *mark, label);
  RedrawAllEventMarks(*m_screen);
}

// ---- Zoom ----

void CLinegraphInstrument::SetTimeRange() {
  m_zoomed = false;
  const ReviewState& state = TheReviewState();
  ShowTimeRange(state.timeRangeStart, state.timeRangeEnd);
}

// Pictures the time from start to end: it moves the window, empties the traces, sets the value
// axes and runs the stored samples through ProcessInputBlock again. A band sets the value limits,
// as a zoom rectangle does; without one the graph's own scale is used.
void CLinegraphInstrument::ShowTimeRange(double start, double end, const std::optional<ValueBand>& band) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // A graph without zoom drags pictures a range (a report's slice) at the
  // left of its own window, on the time scale of every other slice.
  m_zoomed = HasReviewTools();
  if (m_zoomed) m_screen->EnableReviewButton();
  m_zoomLength = end - start;
  // The update and the batch opened here are closed at the end in reverse order, and no return
  // lies between, so the chart is left in neither state.
  BeginUpdate();
  chart->SetBatched(true);
  m_windowStart = start;
  UpdateTimeAxis();
  // p % 4 + 1 is the series within the group, so input 5 is series 2 of its group. On a single
  // line only input 0 is a trace; the condition trace is emptied separately below.
  for (int p = 0; p < kInputs; ++p)
    if (!(IsSingle() && p > 0)) ClearSeries(GroupOfInput(p), p % 4 + 1);
  if (IsSingle()) ClearSeries(1, kConditionTrace);
  m_inhibitState = 2;
  // The graph's own scale is read once the time axis has moved: a refit
  // there is the scale the range is pictured at.
  const ValueBand shown = band.value_or(ValueBand{m_y1Min, m_y1Max, m_y2Min, m_y2Max});
  charts::ChartAxis& y = chart->EditAxis(charts::AxisId::Y);
  y.minimum = m_zoomY[0] = shown.y1Min;
  y.maximum = m_zoomY[1] = shown.y1Max;
  // Refills the inputs from the first index up to, but not including, the second. An input without
  // a channel or without samples in the range is passed over, and its trace stays empty.
  auto refill = [&](int from, int to) {
    for (int p = from; p < to; ++p) {
      GraphInput& input = m_inputs[p];
      if (input.channel == 0) continue;
      int count = 0;
      BlockHeader header;
      float first = 0.0f;
      const ArrayGroup& array = m_arrayGroups[GroupOfInput(p) - 1];
      const float* samples =
          m_screen->GetChannelBlock(input.channel, start, m_zoomLength, count, header, input.arrayItem, first);
      if (!samples || count <= 0) continue;
      // The block's position addresses the chosen item of the first sample.
      if (array.isArray && input.arrayItem > 0) samples -= input.arrayItem;
      // Cleared before the block goes in, so that the input starts afresh instead of following on
      // from what it showed before the range changed.
      input.hasData = false;
      ProcessInputBlock(p, samples, count, header);
    }
  };
  refill(0, IsSingle() ? 1 : 4);
  if (!IsSingle()) {
    charts::ChartAxis& y2 = chart->EditAxis(charts::AxisId::Y2);
    y2.minimum = shown.y2Min;
    y2.maximum = shown.y2Max;
    refill(4, kInputs);
  }
  chart->SetBatched(false);
  EndUpdate();
}

// Pixel rows grow downwards, so the bottom edge gives the minimum and the top edge the maximum.
// Both groups are converted for their value scales; the times of the second are dropped, as the
// window has one time axis.
void CLinegraphInstrument::ZoomToRect(const RECT& band) {
  double start = 0, end = 0, unused = 0;
  ValueBand values{};
  PixelToAxisValue(1, band.left, band.bottom, start, values.y1Min);
  PixelToAxisValue(1, band.right, band.top, end, values.y1Max);
  PixelToAxisValue(2, band.left, band.bottom, unused, values.y2Min);
  PixelToAxisValue(2, band.right, band.top, unused, values.y2Max);
  ShowTimeRange(start, end, values);
}

// ---- Pointer conversions ----

void CLinegraphInstrument::PixelToAxisValue(int group, int px, int py, double& x, double& y) const {
  // Without a chart x and y are left as they were, so callers give them a starting value.
  if (charts::Chart2D* chart = Chart()) chart->PixelToData(group, px, py, x, y);
}

// Keeps x inside the plot and, when the window runs on past the end of the session, no further
// right than that end. With a window from 50 to 70 and a session of 60 whose end lies at pixel
// 300, a click at 380 becomes 300.
void CLinegraphInstrument::ClampToPlot(int& x) const {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const RECT plot = chart->PlotRect();
  x = std::clamp<int>(x, plot.left, plot.right);
  const double session = TheReviewState().sessionLength;
  if (WindowEnd() <= session) return;
  int sessionX = 0, unused = 0;
  if (chart->DataToPixel(1, session, 0.0, sessionX, unused)) x = std::min(x, sessionX);
}

// Gives a time within the window and not after the session's end. The limits are applied again to
// the converted time, because one pixel can cover a span that reaches over them.
double CLinegraphInstrument::PixelToTime(int x) const {
  charts::Chart2D* chart = Chart();
  if (!chart) return m_windowStart;
  ClampToPlot(x);
  const RECT plot = chart->PlotRect();
  double t = 0, unused = 0;
  chart->PixelToData(1, x, (plot.top + plot.bottom) / 2, t, unused);
  if (t < m_windowStart) return m_windowStart;
  if (t > WindowEnd()) t = WindowEnd();
  // With a window from 50 to 70 and a session of 60, a time of 60.4 becomes 60. The inner maximum
  // keeps the limit from falling before the window when the session ends earlier than that.
  return std::min(t, std::max(TheReviewState().sessionLength, m_windowStart));
}

// ---- Marks ----

bool CLinegraphInstrument::CanPlaceAreaMark(double time) const {
  const ReviewState& state = TheReviewState();
  bool allowed = true;
  if (state.areaOpen) {
    // The Out mark comes after its In mark, with no other mark between.
    double inTime = -1.0;
    ForEachEvent([&](TSessionEvent& event) {
      if (event.type == kAreaIn && EventLabelText(event.label).CompareNoCase(state.openAreaLabel) == 0)
        inTime = event.time;
      return true;
    });
    // inTime is still -1 when no In mark carries the open label, and an Out is then refused, as is
    // one at or before its In.
    if (inTime < 0.0 || time <= inTime) return false;
    // With the In at 10, an Out at 25 is refused if any area mark lies after 10 and up to 25
    // itself. The In is not counted, as its time is not greater than inTime.
    ForEachEvent([&](TSessionEvent& event) {
      if ((event.type == kAreaIn || event.type == kAreaOut) && event.time > inTime && event.time <= time)
        allowed = false;
      return allowed;
    });
    return allowed;
  }
  // An In mark lies outside every closed area.
  ForEachEvent([&](TSessionEvent& event) {
    if (event.type != kAreaIn) return true;
    const TSessionEvent* out = FindAreaPartner(event);
    const double end = out ? out->time : event.time;
    if (time >= event.time && time <= end) allowed = false;
    return allowed;
  });
  return allowed;
}

// One command places both ends in turn. With no area open it asks for a label and sets an In;
// otherwise it closes the open area with an Out under the same label, without asking.
void CLinegraphInstrument::SetEventMarkAt(int x) {
  const double t = PixelToTime(x);
  if (!CanPlaceAreaMark(t)) {
    ShowAppMessage(m_hWnd, LoadLangString(6083), MB_OK | MB_ICONINFORMATION);
    return;
  }
  ReviewState& state = TheReviewState();
  int kind = kAreaOut;
  CString label = state.openAreaLabel;
  if (!state.areaOpen) {
    kind = kAreaIn;
    if (!m_screen->EditMarkerLabel(this, label, kAreaIn, static_cast<std::int64_t>(t * 1000))) return;
  }
  // Set only after the label was accepted, so a cancelled editor leaves no area open.
  state.areaOpen = kind == kAreaIn;
  state.openAreaLabel = label;
  AddSessionEvent(t, kind, label);
  m_screen->BroadcastEventMarker(t, kind, label);
}

void CLinegraphInstrument::AddUserEventMark(int x) {
  const double t = PixelToTime(x);
  CString label;
  if (!m_screen->EditMarkerLabel(this, label, kUserMark, static_cast<std::int64_t>(t * 1000))) return;
  AddSessionEvent(t, kUserMark, label);
  m_screen->BroadcastEventMarker(t, kUserMark, label);
}

// Returns the series number, or 0 for none, which is free because series count from 1. Times are
// compared exactly, so pass the event's own time and not one worked out from a pixel. For an On or
// Off mark the pattern, width and colour must match too, since marks can share a time; any other
// kind takes the first series found there.
int CLinegraphInstrument::FindMarkerSeries(double time, int pairKind) const {
  charts::Chart2D* chart = Chart();
  if (!chart) return 0;
  const charts::ChartData& data = chart->Data(1);
  const bool matchStyle = pairKind == kOnMark || pairKind == kOffMark;
  const charts::SeriesStyle wanted = MarkerStyle(pairKind, CString());
  for (int series = kFirstMarker; series <= data.SeriesCount(); ++series) {
    if (data.X(series, 1) != time) continue;
    const charts::SeriesStyle style = chart->Style(1, series);
    if (!matchStyle ||
        (style.pattern == wanted.pattern && style.lineWidth == wanted.lineWidth && style.color == wanted.color))
      return series;
  }
  return 0;
}

// Every mouse move starts from no mark and no tip, so both vanish as soon as the mouse leaves the
// line or the plot.
void CLinegraphInstrument::FindMarkerUnderMouse(CPoint point) {
  charts::Chart2D* chart = Chart();
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.hoveredMark = nullptr;
  m_markerTip.Hide();
  if (!chart) return;
  const RECT plot = chart->PlotRect();
  if (point.y < plot.top || point.y > plot.bottom) return;
  int markX = 0;
  // The first event less than kHitReach, 4 pixels, away is taken, so up to 3 on either side. The
  // walk normally ends there; after a rejection mark it goes one event further, to see whether a
  // label mark of the same time follows.
  ForEachEvent([&](TSessionEvent& event) {
    if (drag.hoveredMark) {
      // A rejection mark's line hides under a settings mark of its time,
      // which is what the user sees there.
      if (event.type == kLabelMark && event.time == drag.hoveredMark->time && !IsHiddenSettingsMark(event))
        drag.hoveredMark = &event;
      return false;
    }
    if (IsHiddenSettingsMark(event) || (m_hideNonSystemEvents && IsUserKind(event.type))) return true;
    int px = 0, unused = 0;
    if (!chart->DataToPixel(1, event.time, 0.0, px, unused) || std::abs(px - point.x) >= kHitReach) return true;
    drag.hoveredMark = &event;
    markX = px;
    return event.type == kRejectionMark;
  });
  if (!drag.hoveredMark) return;
  m_markerTip.ShowOverColumn(markX, plot, MarkerTipText(*drag.hoveredMark));
  drag.owner = this;
  drag.markFoundTime = drag.hoveredMark->time;
  // -1 stands for no partner. The drag tests for a time of 0 or more before it holds an In and an
  // Out in order.
  drag.partnerTime = -1.0;
  if (drag.hoveredMark->type == kAreaIn || drag.hoveredMark->type == kAreaOut)
    if (const TSessionEvent* partner = FindAreaPartner(*drag.hoveredMark)) drag.partnerTime = partner->time;
}

// ---- Rejections ----

void CLinegraphInstrument::HideMarkerTip() {
  TheLinegraphDrag().hoveredMark = nullptr;
  m_markerTip.Hide();
}

void CLinegraphInstrument::FindRejectionAt(CPoint point) {
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.rejection = nullptr;
  if (!IsSingle()) return;
  TSessionSegment* found = nullptr;
  // A negative index means that no segment covers this time, and the rejection stays null.
  if (FindSessionSegmentAt(PixelToTime(point.x), found) >= 0) drag.rejection = found;
}

void CLinegraphInstrument::SetRejectedArea() {
  if (!IsSingle()) {
    ShowAppMessage(m_hWnd, LoadLangString(1024), MB_OK | MB_ICONINFORMATION);
    ClearSelection();
    return;
  }
  // A drag to the left ends before it started: 8.0 and 5.5 become a segment from 5.5 to 8.0.
  const double start = std::min(m_selectionStart, m_selectionEnd);
  const double end = std::max(m_selectionStart, m_selectionEnd);
  // The drawing series gives way to the band of the stored segment.
  if (charts::Chart2D* chart = Chart(); chart && chart->Data(1).SeriesCount() > kFirstMarker - 1 &&
                                        TheLinegraphDrag().kind == kDragRejection)
    chart->Data(1).SetSeriesCount(chart->Data(1).SeriesCount() - 1);
  ClearSelection();
  // A click without a drag has no length and stores nothing.
  if (end <= start) return;
  const int channel = m_inputs[0].channel;
  constexpr int kCovered = 0, kInserted = 1;
  const int added = AddSessionSegment(start, end, channel);
  // The new stretch added nothing to the stored segments, so there is no band to draw.
  if (added == kCovered) return;
  // A segment that took others in changes bands already shown: every
  // instrument draws the stored segments afresh.
  const bool merged = m_screen->StoreSessionEvents();
  // Only a plain insertion can be shown by adding one band. In every other case the bands are
  // cleared on all instruments first and then replayed, or the old ones would stay beside the
  // merged one.
  if (!merged && added == kInserted) {
    m_screen->BroadcastSegment(start, end, channel);
    return;
  }
  m_screen->BroadcastClearSegmentSelection();
  m_screen->ReplaySegments();
}

// ---- Selection ----

void CLinegraphInstrument::ClearSelection() {
  if (!m_selectionShown) return;
  m_selectionShown = false;
  TheLinegraphDrag().band = RECT{};
  if (charts::Chart2D* chart = Chart()) chart->Refresh();
}

// The drag state is shared, so the owner test keeps the band off the other graphs. Inverting twice
// restores the pixels, so the overlay has to be painted once over a freshly drawn chart.
void CLinegraphInstrument::DrawSelectionOverlay(HDC hdc, const RECT&) const {
  const LinegraphDragState& drag = TheLinegraphDrag();
  if (drag.owner != this) return;
  const bool zooming = drag.captured && drag.kind == kDragZoom && drag.moved;
  if (!m_selectionShown && !zooming) return;
  if (drag.band.right <= drag.band.left && drag.band.bottom <= drag.band.top) return;
  if (zooming) {
    // The zoom band is an outline; the selection a filled inverted band.
    const RECT& b = drag.band;
    // Four strips one pixel thick, lying inside the band's right and bottom edges, which a RECT
    // does not include.
    const RECT edges[4] = {{b.left, b.top, b.right, b.top + 1}, {b.left, b.bottom - 1, b.right, b.bottom},
                           {b.left, b.top, b.left + 1, b.bottom}, {b.right - 1, b.top, b.right, b.bottom}};
    for (const RECT& edge : edges) InvertRect(hdc, &edge);
    return;
  }
  InvertRect(hdc, &drag.band);
}

void CLinegraphInstrument::ShowSegmentStatistics() {
  const double lower = m_windowStart, upper = m_windowStart + TheReviewState().timeWindow;
  // Without a runner nothing is computed, but the selection is cleared all the same.
  if (SegmentStatisticsRunner runner = TheSegmentStatisticsRunner()) runner(*m_screen, *this, lower, upper);
  ClearSelection();
}

// The second argument tells whether the button is still down. OnChartLButtonUp clears m_mouseDown
// before it calls this, so the release is told apart from the moves before it.
void CLinegraphInstrument::MoveReplayCursor(int x) { m_screen->SetReviewTime(PixelToTime(x), m_mouseDown); }

// ---- Drags ----

void CLinegraphInstrument::BeginAreaSelection(int x) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.kind = kDragArea;
  m_selectionShown = true;
  ClampToPlot(x);
  const RECT plot = chart->PlotRect();
  // The anchor lies on the top edge and the moving corner on the bottom edge, so the band spans
  // the full height and only x matters.
  drag.bandStart = POINT{x, plot.top};
  drag.band = Normalized(drag.bandStart, POINT{x, plot.bottom});
}

void CLinegraphInstrument::ExtendAreaSelection(int x) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  ClampToPlot(x);
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.band = Normalized(drag.bandStart, POINT{x, chart->PlotRect().bottom});
  chart->Refresh();
}

// Draws in an extra series at the end of group 1. ExtendRejectionDraw writes to whichever series
// is last, so no mark may be added to the group while the drag runs.
void CLinegraphInstrument::BeginRejectionDraw(int x) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.kind = kDragRejection;
  ClampToPlot(x);
  drag.bandStart = POINT{x, chart->PlotRect().top};
  m_selectionStart = m_selectionEnd = PixelToTime(x);
  charts::ChartData& data = chart->Data(1);
  const int n = data.SeriesCount() + 1;
  data.SetSeriesCount(n);
  data.SetPoints(n, 5);
  charts::SeriesStyle& style = chart->EditStyle(1, n);
  style.color = kBandColor;
  style.symbol = charts::SymbolShape::None;
  // Fills the five new points at once, with no width yet, so that the series has values before the
  // first mouse move.
  ExtendRejectionDraw(x);
}

void CLinegraphInstrument::ExtendRejectionDraw(int x) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  const int n = data.SeriesCount();
  // The end may lie before the start while the mouse is dragged to the left; SetRejectedArea puts
  // the two in order.
  m_selectionEnd = PixelToTime(x);
  const double bottom = m_twoPolarity[0] ? -kPlotReach : 0.0;
  const double xs[5] = {m_selectionStart, m_selectionStart, m_selectionEnd, m_selectionEnd, m_selectionStart};
  const double ys[5] = {bottom, kPlotReach, kPlotReach, bottom, bottom};
  data.SetBatched(true);
  for (int i = 0; i < 5; ++i) {
    data.SetX(n, i + 1, xs[i]);
    data.SetY(n, i + 1, ys[i]);
  }
  data.SetBatched(false);
}

// Ends a drag of this graph and ignores a call when nothing is captured or another graph owns the
// drag. With finished false a selected area and a half-drawn rejection are taken back. The kind
// and the moved flag are reset here, so a caller that needs them copies them first.
void CLinegraphInstrument::EndDrag(bool finished) {
  LinegraphDragState& drag = TheLinegraphDrag();
  if (!drag.captured || drag.owner != this) return;
  if (m_chart.m_hWnd) ::ReleaseCapture();
  drag.captured = false;
  const int kind = std::exchange(drag.kind, 0);
  // A press and release without a move has nothing to tidy up.
  if (!std::exchange(drag.moved, false)) return;
  charts::Chart2D* chart = Chart();
  switch (kind) {
    case kDragMark:
      // The events are rebuilt in time order: the hovered mark is found
      // again by the next mouse move.
      ResortSessionEvents();
      drag.hoveredMark = nullptr;
      break;
    case kDragArea:
      if (!finished) ClearSelection();
      break;
    case kDragRejection:
      if (!finished && IsSingle() && chart) chart->Data(1).SetSeriesCount(chart->Data(1).SeriesCount() - 1);
      break;
    case kDragZoom:
      if (chart) chart->Refresh();
      break;
    default: break;
  }
}

// ---- Mouse ----

namespace {
// Translates the chart's bits into MK_ flags: button 1 with shift 3 gives left, Shift and Control
// together. The ALT bit, 4, is not carried over; it lives in altHeld.
UINT KeyFlags(int button, int shift) {
  UINT flags = 0;
  if (button & 1) flags |= MK_LBUTTON;
  if (button & 2) flags |= MK_RBUTTON;
  if (shift & 1) flags |= MK_SHIFT;
  if (shift & 2) flags |= MK_CONTROL;
  return flags;
}
}  // namespace

void CLinegraphInstrument::OnChartMouseDown(int button, int shift, int x, int y) {
  // A press can switch altHeld on but not off; that is left to the key handler and to mouse moves
  // in review.
  TheLinegraphDrag().altHeld = (shift & 4) != 0 || TheLinegraphDrag().altHeld;
  if (button == 1) OnChartLButtonDown(KeyFlags(button, shift), x, y);
  if (button == 2) OnChartRButtonDown(KeyFlags(button, shift), x, y);
}

void CLinegraphInstrument::OnChartMouseMove(int button, int shift, int x, int y) {
  // ALT let go over another window sends this one no key-up.
  if (InReviewSession()) TheLinegraphDrag().altHeld = (shift & 4) != 0;
  m_markerTip.RelayMouseMove(x, y);
  OnChartMouseMoved(KeyFlags(button, shift), x, y);
}

void CLinegraphInstrument::OnChartMouseUp(int button, int shift, int x, int y) {
  if (button != 1) return;
  // The left button is already up, so the flags are built from the modifier keys alone.
  OnChartLButtonUp(KeyFlags(0, shift), x, y);
  if (InReviewSession()) m_screen->FinishReviewRefresh();
}

// In review the release that ends a double click moves the replay cursor.
void CLinegraphInstrument::OnChartDoubleClick(int button, int, int, int) {
  if (button == 1 && InReviewSession()) m_doubleClickPending = true;
}

// Sets the cursor at once, since pressing or releasing a key brings no mouse move that would do
// it.
void CLinegraphInstrument::OnAltKey(bool down) {
  TheLinegraphDrag().altHeld = down;
  ::SetCursor(ReviewCursorShape());
}

// The zoom cross comes first, then the arrow for things that can be dragged sideways. On, Off,
// rejection and label marks keep the plain arrow, in step with OnChartLButtonDown, which starts no
// drag on them.
HCURSOR CLinegraphInstrument::ReviewCursorShape() const {
  const LinegraphDragState& drag = TheLinegraphDrag();
  if (drag.altHeld || (drag.captured && drag.kind == kDragZoom)) return ::LoadCursor(nullptr, IDC_CROSS);
  const int kind = drag.hoveredMark ? drag.hoveredMark->type : 0;
  if (drag.cursorHovered || kind == kUserMark || kind == kAreaIn || kind == kAreaOut)
    return ::LoadCursor(nullptr, IDC_SIZEWE);
  return ::LoadCursor(nullptr, IDC_ARROW);
}

// Chooses the kind of drag from the mode, the modifier keys and what the last mouse move found
// under the pointer. Capture and ownership are taken before the choice, so even a press that
// starts no drag gets its release here.
void CLinegraphInstrument::OnChartLButtonDown(UINT flags, int x, int y) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  LinegraphDragState& drag = TheLinegraphDrag();
  m_mouseDown = true;
  drag.owner = this;
  drag.captured = true;
  drag.moved = false;
  if (m_chart.m_hWnd) ::SetCapture(m_chart.m_hWnd);
  // With the button's own flag gone, the comparisons below match exact sets of modifier keys.
  const UINT keys = flags & ~MK_LBUTTON;
  if (InReviewSession() && !HasReviewTools()) return;
  // Outside review the only thing to drag is a threshold line, and only with no modifier key held.
  if (!InReviewSession()) {
    if (keys == 0 && drag.hoveredSeries != 0) drag.kind = kDragThreshold;
    return;
  }
  ClearSelection();
  const RECT plot = chart->PlotRect();
  // ALT is tested first and wins over Shift and Control. A press outside the plot notes its
  // position but starts no zoom.
  if (drag.altHeld) {
    drag.bandStart = POINT{x, y};
    if (x >= plot.left && x <= plot.right && y >= plot.top && y <= plot.bottom) drag.kind = kDragZoom;
    return;
  }
  if (keys == 0) {
    if (drag.cursorHovered) {
      drag.kind = kDragCursor;
    } else if (drag.hoveredMark && (drag.hoveredMark->type == kUserMark || drag.hoveredMark->type == kAreaIn ||
                                    drag.hoveredMark->type == kAreaOut)) {
      drag.kind = kDragMark;
      drag.draggedMarkSeries = FindMarkerSeries(drag.hoveredMark->time);
    }
    return;
  }
  if (keys == MK_SHIFT || keys == (MK_SHIFT | MK_CONTROL)) {
    // The same band serves two commands: Shift alone opens the context menu on release, Shift with
    // Control runs the statistics.
    drag.statisticsOnRelease = keys == (MK_SHIFT | MK_CONTROL);
    BeginAreaSelection(x);
    return;
  }
  if (keys == MK_CONTROL) {
    // A multi-line graph draws nothing but still notes the kind, so that SetRejectedArea can show
    // its message on release.
    if (IsSingle()) BeginRejectionDraw(x);
    else drag.kind = kDragRejection;
  }
}

void CLinegraphInstrument::OnChartMouseMoved(UINT, int x, int y) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  LinegraphDragState& drag = TheLinegraphDrag();
  const bool mine = drag.owner == this;
  if (drag.captured && mine) drag.moved = true;
  if (InReviewSession() && !HasReviewTools()) return;
  if (!InReviewSession()) {
    // A guide can be dragged only when it is on and of type 0; with no such guide the mouse needs
    // no further work outside review.
    const bool draggable = std::any_of(std::begin(m_guides), std::end(m_guides),
                                       [](const Guide& guide) { return guide.on && guide.type == 0; });
    if (!draggable) return;
    if (!drag.captured) {
      FindThresholdUnderMouse(y);
      const bool over = drag.hoveredSeries != 0 && drag.owner == this;
      chart->SetCursorFor(charts::HoverState::Plot, ::LoadCursor(nullptr, over ? IDC_SIZENS : IDC_ARROW));
    }
    else if (mine && drag.kind == kDragThreshold) DragThreshold(y);
    return;
  }
  if (drag.captured && mine) {
    switch (drag.kind) {
      case kDragZoom: {
        const RECT plot = chart->PlotRect();
        // The moving corner stays inside the plot, so a zoom never asks for a time or value
        // outside the axes.
        const POINT clamped{std::clamp<LONG>(x, plot.left, plot.right), std::clamp<LONG>(y, plot.top, plot.bottom)};
        drag.band = Normalized(drag.bandStart, clamped);
        chart->Refresh();
        break;
      }
      case kDragCursor: MoveReplayCursor(x); break;
      case kDragMark: {
        if (!drag.hoveredMark) break;
        const double t = PixelToTime(x);
        const int kind = drag.hoveredMark->type;
        // With an In at 10 and an Out at 20, the Out is refused at 10 or earlier and the In at 20
        // or later.
        const bool refused = (kind == kAreaOut && drag.partnerTime >= 0 && t <= drag.partnerTime) ||
                             (kind == kAreaIn && drag.partnerTime >= 0 && t >= drag.partnerTime);
        if (refused) {
          // The mark goes back to the last time that was accepted. The drag is ended before the
          // message opens, so the mouse is not captured while the box waits; kind was read earlier
          // because EndDrag drops hoveredMark.
          drag.hoveredMark->time = drag.markFoundTime;
          m_mouseDown = false;
          EndDrag(true);
          CString text;
          text.Format(LoadLangString(kind == kAreaOut ? 6130 : 6131), drag.partnerTime);
          ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
          break;
        }
        drag.hoveredMark->time = t;
        m_screen->BroadcastMoveFoundMarker(t, EventLabelText(drag.hoveredMark->label));
        // Only after the broadcast: MoveFoundMarker finds each graph's line by the old time.
        // Updated earlier, no line would be found and the marks would stay put.
        drag.markFoundTime = t;
        break;
      }
      case kDragArea: ExtendAreaSelection(x); break;
      case kDragRejection:
        if (IsSingle()) ExtendRejectionDraw(x);
        break;
      default: break;
    }
    return;
  }
  // The replay cursor is tested first and wins over a mark in the same column, as it does when the
  // button is pressed.
  HitTestReviewCursor(CPoint(x, y));
  if (!drag.cursorHovered) FindMarkerUnderMouse(CPoint(x, y));
  chart->SetCursorFor(charts::HoverState::Plot, ReviewCursorShape());
}

void CLinegraphInstrument::OnChartLButtonUp(UINT, int x, int y) {
  m_mouseDown = false;
  LinegraphDragState& drag = TheLinegraphDrag();
  if (drag.owner != this) return;
  // Copied before EndDrag, which resets the kind and the moved flag.
  const int kind = drag.kind;
  const bool moved = drag.moved;
  const RECT band = drag.band;
  EndDrag(true);
  if (kind == kDragThreshold) {
    if (moved) SyncScaleInfo();
    return;
  }
  // Takes the flag and clears it in one step, so one double click moves the cursor once. It goes
  // before the drag kinds, whatever the second press had started.
  if (std::exchange(m_doubleClickPending, false)) {
    MoveReplayCursor(x);
    return;
  }
  switch (kind) {
    case kDragCursor: MoveReplayCursor(x); return;
    case kDragZoom:
      // An ALT click without a move has no rectangle, and zooming to it would leave a range
      // without length.
      if (moved) ZoomToRect(band);
      return;
    case kDragArea: {
      charts::Chart2D* chart = Chart();
      if (!chart) return;
      const RECT plot = chart->PlotRect();
      double start = 0, end = 0, unused = 0;
      PixelToAxisValue(1, band.left, (plot.top + plot.bottom) / 2, start, unused);
      PixelToAxisValue(1, band.right, (plot.top + plot.bottom) / 2, end, unused);
      // The selection is held inside the window and the session. With a window from 50 to 70, an
      // end at 72 becomes 70; if the session ends at 65, it becomes 65.
      m_selectionStart = std::max(start, m_windowStart);
      const double session = TheReviewState().sessionLength;
      if (end >= session) end = session;
      else if (end > m_windowStart + WindowLength()) end = m_windowStart + WindowLength();
      m_selectionEnd = end;
      if (drag.statisticsOnRelease) {
        ShowSegmentStatistics();
        return;
      }
      // The mouse position is relative to the chart, while the context menu is opened at a point
      // on the screen.
      CPoint screen(x, y);
      if (m_chart.m_hWnd) m_chart.ClientToScreen(&screen);
      OnContextMenu(screen);
      return;
    }
    case kDragRejection: SetRejectedArea(); return;
    default: return;
  }
}

void CLinegraphInstrument::OnChartRButtonDown(UINT flags, int x, int) {
  if (!InReviewSession() || !HasReviewTools()) return;
  // Done on every right press in review, so the rejection noted is the one under this click, or
  // null.
  FindRejectionAt(CPoint(x, 0));
  charts::Chart2D* chart = Chart();
  // Exact comparison: Shift alone moves the replay cursor, Shift with Control does not.
  if (!chart || flags != (MK_RBUTTON | MK_SHIFT)) return;
  const RECT plot = chart->PlotRect();
  if (x > plot.left && x < plot.right) MoveReplayCursor(x);
}

void CLinegraphInstrument::HitTestReviewCursor(CPoint point) {
  charts::Chart2D* chart = Chart();
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.cursorHovered = false;
  if (!chart) return;
  const RECT plot = chart->PlotRect();
  if (point.x < plot.left || point.x > plot.right || point.y < plot.top || point.y > plot.bottom) return;
  int px = 0, unused = 0;
  // Only the pixel column counts, so the value 0.0 merely fills the argument. If the time cannot
  // be converted, the cursor does not count as hovered.
  if (chart->DataToPixel(1, TheReviewState().reviewTime, 0.0, px, unused) && std::abs(px - point.x) < kHitReach) {
    drag.cursorHovered = true;
    drag.owner = this;
  }
}

void CLinegraphInstrument::FindThresholdUnderMouse(int y) {
  charts::Chart2D* chart = Chart();
  LinegraphDragState& drag = TheLinegraphDrag();
  drag.hoveredSeries = 0;
  if (!chart) return;
  for (int g = 0; g < 4; ++g) {
    const Guide& guide = m_guides[g];
    // Guides 0 and 1 belong to the first value axis, 2 and 3 to the second. A single line has only
    // the first two, and the second pair counts only while that axis exists.
    if (!guide.on || guide.type != 0 || (IsSingle() && g > 1) || (g > 1 && !HasY2())) continue;
    int unused = 0, py = 0;
    if (!chart->DataToPixel(g < 2 ? 1 : 2, m_windowStart, guide.value, unused, py) || std::abs(py - y) >= kHitReach)
      continue;
    drag.owner = this;
    // Guide 3 of a multi-line graph gives kGuide2 on axis 2. DragThreshold works the guide's index
    // out again from this pair, so the two must keep the same numbering.
    drag.hoveredSeries =
        IsSingle() ? (g == 0 ? int(kThreshold1) : GetLayout().threshold2Series) : (g % 2 == 0 ? kGuide1 : kGuide2);
    m_thresholdAxis = g < 2 ? 1 : 2;
    return;
  }
}

// Moves the guide found by FindThresholdUnderMouse to the value under the mouse. Beyond the plot
// it stops at the axis limit, so a line cannot be dragged off the scale.
void CLinegraphInstrument::DragThreshold(int y) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const RECT plot = chart->PlotRect();
  const int axis = m_thresholdAxis;
  const double minimum = axis == 1 ? m_y1Min : m_y2Min;
  const double maximum = axis == 1 ? m_y1Max : m_y2Max;
  double value = 0.0;
  if (y < plot.top) {
    value = maximum;
  } else if (y > plot.bottom) {
    value = minimum;
  } else {
    double unused = 0;
    PixelToAxisValue(axis, (plot.left + plot.right) / 2, y, unused, value);
  }
  // Cut to one decimal in double precision: a 32-bit product would wrap on
  // a scale beyond about 214 million.
  value = std::trunc(value * 10.0) / 10.0;
  const int series = TheLinegraphDrag().hoveredSeries;
  const bool second = series == (IsSingle() ? GetLayout().threshold2Series : int(kGuide2));
  // Axis 2 with its second line gives (2 - 1) * 2 + 1 = 3, the last guide; axis 1 with its first
  // line gives 0.
  Guide& guide = m_guides[(axis - 1) * 2 + (second ? 1 : 0)];
  guide.value = value;
  if (axis == 1 && !second) m_threshold1 = value;
  DrawThresholdLine(axis, series, value);
}
