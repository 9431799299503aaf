// The line graph: a scrolling time graph of a session screen, in two kinds.
// Type 4 plots one channel with up to two feedback thresholds, a stored
// template curve and a trace that changes colour while a condition holds;
// type 6 plots up to four channels against the left axis (Y1) and four
// against the right one (Y2), with up to two guide lines per axis. Live it
// scrolls (moving paper) or pages (trace) with the session; in review it
// shows the replay cursor, event and area marks, rejected segments, zooms
// and lets the user select areas with the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "charts/CChart2D.h"
#include "charts/ChartToolTip.h"
#include "charts/ChartListener.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "instruments/LinegraphView.h"
#include "mfc/CMenu.h"

class CRecLinegraph;
class CRecMultiLine;
struct TSessionSegment;
struct TSessionEvent;
class CLinegraphInstrument;

// The mouse state of the line graphs: the user drags on one graph at a
// time, so one state serves them all.
struct LinegraphDragState {
  CLinegraphInstrument* owner = nullptr;
  bool captured = false;
  bool moved = false;
  int kind = 0;
  int hoveredSeries = 0;  // the threshold line under the mouse
  TSessionEvent* hoveredMark = nullptr;
  int draggedMarkSeries = 0;
  double markFoundTime = 0.0;  // the hovered mark's time when found
  double partnerTime = -1.0;   // its area partner's time, -1 when none
  bool cursorHovered = false;
  bool statisticsOnRelease = false;
  bool altHeld = false;
  RECT band{};
  POINT bandStart{};
  bool bandDrawn = false;
  TSessionSegment* rejection = nullptr;
};
LinegraphDragState& TheLinegraphDrag();

class CLinegraphInstrument : public CInstrument, public ILinegraphView, private charts::ChartListener {
 public:
  static constexpr UINT kTemplateId = 7002;
  static constexpr int kChartId = 8001;
  static constexpr int kCaptionId = 8007;
  static constexpr int kSingleLine = 4;
  static constexpr int kMultiLine = 6;
  static constexpr int kInputs = 8;
  // Series of group 1 with fixed roles; event markers follow from 7 on.
  enum Series : int {
    kTrace = 1, kConditionTrace = 2, kThreshold1 = 3, kTemplate = 4, kTemplateUpper = 5, kThreshold2 = 6,
    kGuide1 = 5, kGuide2 = 6, kFirstMarker = 7,
  };
  // The lists of colour and inhibit changes: one block's worth.
  static constexpr int kMaxChanges = 1024;
  // Lines that cross the whole plot run between these values, fixed lines
  // from time 0 to kLineEnd.
  static constexpr double kPlotReach = 20000.0;
  static constexpr double kLineEnd = 1000000.0;
  static constexpr COLORREF kThresholdColor = RGB(255, 128, 0);
  static constexpr COLORREF kSecondThresholdColor = RGB(255, 213, 64);
  static constexpr COLORREF kBandColor = RGB(128, 128, 128);

  CLinegraphInstrument(CScreen* host, int kind);
  ~CLinegraphInstrument() override;

  // Where a graph keeps its parts: its dialog template and controls, the
  // series of its template curve and of its second threshold, and whether
  // it offers the review tools (marks, areas, rejections, zoom drags).
  struct Layout {
    UINT templateId = kTemplateId;
    int chartId = kChartId;
    int captionId = kCaptionId;
    int signalSeries = 6;    // series of chart group 1 before the markers
    int templateGroup = 1;
    int templateSeries = kTemplate;
    int threshold2Series = kThreshold2;
    bool reviewTools = true;
    // The span up to which the scale may still be doubled with two
    // polarities; one polarity stops at 20000.
    double twoPolarityDoublingLimit = 40000.0;
  };

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  void StartDisplay() override;
  void ResetDisplay() override;
  void ResetHistory() override { ResetDisplay(); }
  void Rewind() override { OnTimeWindowChanged(); }
  void RefreshFromSettings() override;
  void OnTimeWindowChanged() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  void AddEventMarker() override;
  void AddSegment() override;
  void EndMarkerEdit() override;
  // A mark whose kind changed takes the new kind's line.
  void AddMarkerLine() override;
  void RemoveEventMarker() override;
  void RemoveFoundMarker() override;
  void RemoveSegment() override;
  // The current segment went to another channel: its band leaves the
  // graphs of the other channels.
  void SelectSegment() override;
  // All bands and the highlighted selection go.
  void ClearSegmentSelection() override;
  void RefreshSegments() override;
  void MoveFoundMarker() override;
  void SetTimeRange() override;
  void ResetTimeAxis() override;
  void DisableThreshold() override;
  void SetThresholdValue(float value) override;
  void SetScaleMinimum(int value) override { m_y1Min = value; }
  void SetScaleMaximum(int value) override { m_y1Max = value; }
  int GetInstrumentType() override { return m_kind; }
  bool HasThreshold() override { return IsSingle() && m_guides[0].on; }
  bool HasSecondThreshold() override { return IsSingle() && m_guides[0].on && m_guides[1].on; }
  bool HasFixedThreshold() override { return HasThreshold(); }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  // Whether the scale controls' threshold values are taken; the line graph
  // takes them in review too.
  virtual bool ScaleControlsMoveThresholds() const { return true; }
  void GetThresholdBlock(ThresholdInfo& info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_outputActive; }
  // A graph of several channels names none of them.
  int GetChannelNumber() override { return IsSingle() ? m_inputs[0].channel : -1; }
  bool IsInhibited() override;
  // Whether a follower shows the graph's colour state: by the colour change,
  // the output state (2), the inhibition (1) or never (0).
  virtual bool ColorState();
  // The colour a numeric child text takes: the condition's while the
  // output state holds, else the line's.
  int GetFeedbackColor() override;
  // The graph draws from its channel blocks alone: array items kept for a
  // redraw are let go rather than held while the threshold is disabled.
  void RedrawValue() override { FreeAllocatedItems(); }
  // The feedback condition: above or below threshold 1, or with two
  // thresholds inside or outside their band.
  bool IsOutputCondition(float value) const;
  // Compares the thresholds with those of the last block and keeps them.
  void NoteThresholdChange();

  bool IsSingle() const { return m_kind == kSingleLine; }
  bool HasReviewTools() const { return m_layout.reviewTools; }
  const Layout& GetLayout() const { return m_layout; }
  bool HasY2() const { return m_y2Count > 0; }
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }

  // ---- Chart set-up and lines ----
  void ApplyTraceStyles();
  void ApplyChartColors();
  void ApplyGrid();
  void ApplyThresholdLines();
  void DrawThresholdLine(int group, int series, double value);
  void ApplyY1Range();
  void ApplyY2Range();
  void ApplyScaleRange();
  void ApplyAxes();
  // Rounds the limits to 0.0001 and works out whether each axis may be
  // doubled or halved.
  void NormalizeRanges();
  void LayoutChart();
  void ApplyLargeFont();
  void ShowNameCaption();

  // Template curve: mode 1 lays the first copy, 2 one more behind the last,
  // 3 the whole recorded session at once (review). A template whose period
  // is 0 (no points, or all at time 0) is laid once and never repeated.
  void LoadTemplateCurve(int mode, bool restart);
  // Lays copies behind the last one while the curve ends before the
  // window's end (a cyclic template), else the first copy once.
  void LayTemplateOverWindow(bool restart);
  // Lays copies of a cyclic template behind the last one until they reach
  // past the window's end. Every copy counts towards MaxTemplateCopies, so
  // the walk ends also when a copy brings the curve no further: its file went
  // away, or its cycle is too short to move the end.
  void LayTemplateCycles();
  void ClearTemplate();
  // A template that follows the window's start or the left range is laid
  // again over the current window.
  void RelayRelativeTemplate();

  // ---- Guides that follow a source (multi-line graph) ----
  // Guide type 1 follows another instrument's threshold; other non-zero
  // types follow the setting that the other instrument reads.
  static constexpr int kGuideFollowsThreshold = 1;
  // Results of ReadLinkedSettingValue: 0 read; 1 no working copy; 2 or 4
  // the query on the constants or the virtual channels failed; 3 or 5 it
  // gave no single row.
  enum LinkedSettingResult : int {
    kLinkedRead = 0, kLinkedNoWorkingCopy = 1, kLinkedConstantQueryFailed = 2, kLinkedChannelQueryFailed = 4,
  };
  // The followed value at the session's start: a general constant's value
  // or a virtual channel's second-input constant, from the working copy.
  static int ReadLinkedSettingValue(int number, float& value);
  // Lays the guide along what the followed instrument reads: a channel's
  // samples, or a general constant's recorded history.
  void DrawLinkedGuideLine(int guide);
  // A constant's steps from its value at the start; a value that cannot be
  // read is reported and taken as 0.
  std::vector<std::pair<double, double>> LinkedConstantSteps(int number);
  std::vector<std::pair<double, double>> ChannelGuidePoints(int channel) const;
  // Review: draws the guides shown in review of a multi-settings session,
  // those that follow a setting along its history, and hides the others.
  void ApplyGuideLines();
  // Live: guides take their source's threshold, or the followed setting's
  // history once more after the session recorded a change.
  void UpdateLinkedGuideLines();

  // ---- Sample intake ----
  void ProcessInputBlock(int input, const float* samples, int count, const BlockHeader& header);
  void BuildInhibitColorSegments(const float* samples, int count, const BlockHeader& header);
  void TrackInhibitState(const float* samples, int count, const BlockHeader& header);
  void AppendBlockToSeries(int input, const float* values, int count, const BlockHeader& header);
  void ExpandRangeToBlock(int group, const float* values, int count, const BlockHeader& header);
  // Whether a block's range step may also narrow the scale. The line graph's
  // only widens it between its refits of a page or window.
  virtual bool BlockRefitMayNarrow() const { return false; }
  // Whether the block's first sample lies right of the window's left edge
  // where the trace, with nothing drawn yet, should begin: the trace then
  // starts at the edge with that sample.
  bool StartsAfterLeftEdge(const BlockHeader& header, bool nothingDrawn) const;
  void ProcessFeedbackBlock(const float* values, int count, const BlockHeader& header);
  // The one decimation step of a block: one drawn point per step keeps a
  // window at about 640 points.
  int WorkOutDecimation(const BlockHeader& header) const;

  // ---- Time axis and scaling ----
  double WindowLength() const;
  double WindowEnd() const { return m_windowStart + WindowLength(); }
  void UpdateTimeAxis();
  void MoveTimeWindow(double start);
  // Live scrolling at the delivery time t: moving paper in display mode 0,
  // whole pages in mode 1; points that left the window are dropped.
  void ScrollTo(double t);
  void AutoScale();
  void ScaleToGuideLines();

  // ---- Review ----
  void AddEventMarkerLine(double time, int kind, const CString& label);
  // A zoom band's value ranges: the left axis's, then the right's.
  struct ValueBand {
    double y1Min, y1Max, y2Min, y2Max;
  };
  // Pictures [start, end] refilled from the recording: on `band` when a
  // zoom drag gives one, else on the graph's own scale as moving the time
  // axis to `start` leaves it (with auto-scaling that move may refit it).
  void ShowTimeRange(double start, double end, const std::optional<ValueBand>& band = std::nullopt);
  void ZoomToRect(const RECT& band);
  void PixelToAxisValue(int group, int px, int py, double& x, double& y) const;
  double PixelToTime(int x) const;
  void ClampToPlot(int& x) const;
  bool CanPlaceAreaMark(double time) const;
  void SetEventMarkAt(int x);
  void AddUserEventMark(int x);
  void MoveReplayCursor(int x);
  void SetRejectedArea();
  // Draws the session's events again, as the event list now holds them.
  void RedrawEventMarks();
  // The review commands on event marks; each redraws the marks of every
  // line graph of the screen.
  void EditEventLabel();
  void DeleteEventMark();
  // Asks the question of `text`; a bulk delete or conversion acts only on Yes.
  bool ConfirmBulkChange(int text);
  void DeleteEventsOfKinds(std::initializer_list<int> kinds, int question);
  // Temporary markers become numbered user events under one label.
  void ConvertTemporaryMarks();
  // An On/Off pair becomes an area the user names; all pairs become areas
  // numbered under one label.
  void ConvertOnOffPairs(bool all);
  // The hovered mark and its partner; a mark without one is refused.
  void ConvertOnOffPair();
  // An On mark without its Off cannot become an area: the user is told.
  void TellNoPartner();
  void ClearSelection();
  void ShowSegmentStatistics();
  void FindRejectionAt(CPoint point);
  // The times of the selected area, as the area commands read them.
  double SelectionStart() const { return m_selectionStart; }
  double SelectionEnd() const { return m_selectionEnd; }
  bool SelectionShown() const { return m_selectionShown; }
  // ILinegraphView.
  double SegmentStart() const override { return m_selectionStart; }
  double SegmentEnd() const override { return m_selectionEnd; }
  void SetSegment(double start, double end) override {
    m_selectionStart = start;
    m_selectionEnd = end;
  }
  int InputCount() const override { return kInputs; }
  LinegraphViewInput Input(int index) const override {
    const GraphInput& input = m_inputs[index];
    return {input.channel, input.description, input.arrayItem};
  }
  bool IsArrayAxis(int axis) const override { return m_arrayGroups[axis == 2 ? 1 : 0].isArray; }
  int AxisAlgorithm(int axis) const override { return m_arrayGroups[axis == 2 ? 1 : 0].algorithm; }
  int AxisItemCount(int axis) const override { return m_arrayGroups[axis == 2 ? 1 : 0].itemCount; }

  // ---- Mouse (chart client pixels) ----
  enum DragKind : int { kNoDrag, kDragThreshold, kDragCursor, kDragMark, kDragArea, kDragRejection, kDragZoom };
  // Key flags as the mouse messages carry them.
  void OnChartLButtonDown(UINT flags, int x, int y);
  void OnChartLButtonUp(UINT flags, int x, int y);
  void OnChartMouseMoved(UINT flags, int x, int y);
  void OnChartRButtonDown(UINT flags, int x, int y);
  void OnAltKey(bool down);
  void DragThreshold(int y);
  void FindThresholdUnderMouse(int y);
  void HitTestReviewCursor(CPoint point);
  // Sets the hovered mark and shows its label as the chart's tip in review.
  void FindMarkerUnderMouse(CPoint point);
  // Forgets the hovered mark and deactivates the tip.
  void HideMarkerTip();
  HWND MarkerTipWindow() const { return m_markerTip.Window(); }
  // The first marker line at `time`; with an On or Off kind only a line
  // drawn in that kind's style.
  int FindMarkerSeries(double time, int pairKind = 0) const;
  void BeginAreaSelection(int x);
  void ExtendAreaSelection(int x);
  void BeginRejectionDraw(int x);
  void ExtendRejectionDraw(int x);
  void EndDrag(bool finished);
  HCURSOR ReviewCursorShape() const;

  // ---- Menus and commands ----
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kFirstItemSettings = 8084,
    kLastItemSettings = 8091, kSettings = 8081, kEditSound = 8043, kDesignEditSound = 6006, kOutputAbove = 8102,
    kOutputBelow = 8103, kOutputThird = 33263, kAutoScale = 8060, kHide = 8066, kMute = 8589, kRange = 33088,
    kTemplateWidth = 8061, kIncreaseScale = 8062, kDecreaseScale = 8063, kSelectItem = 8083,
    kAxisLayout = 6003, kHideNonSystemEvents = 33233, kReviewTemplateWidth = 33242,
    // Review menu 8022.
    kAddEventMark = 8023, kAreaMark = 33114, kEditLabel = 8024, kConvertPair = 33226, kConvertAllPairs = 33227,
    kConvertTemporary = 33228, kDeleteAreaMarks = 33241, kDeleteUserEvents = 33225, kDeleteMark = 8025,
    kRejectionToChannel = 33092, kDeleteRejection = 8026, kDeleteChannelRejections = 8054,
    kDeleteAllRejections = 8027, kMoveCursor = 8028,
    // Area menu 8033.
    kAreaStatistics = 8029, kAreaReject = 8030, kAreaZoom = 8040, kAreaExport = 8069,
  };
  static constexpr UINT kLiveMenuId = 8057;
  static constexpr UINT kReviewMenuId = 8022;
  static constexpr UINT kAreaMenuId = 8033;
  // The menu for the session's state at the chart client point; the caller
  // owns `loaded`. Null when no menu opens there.
  HMENU BuildContextMenu(CMenu& loaded, CPoint clientPoint);
  void OnContextMenu(CPoint screenPoint);
  bool OnGraphCommand(int command, CPoint clientPoint = CPoint(0, 0));
  void OnOutput(bool above);
  void OnMuteSound();
  void OnRange();
  // The template width dialog; the width is written to the row at once.
  void OnTemplateWidth();
  void OnHideNonSystemEvents();
  void OnChangeScale(bool increase);
  void OnAxisLayoutChanged();
  void OnDampingSettings();
  void OnSelectItem();
  void OnShowConnectedChannels();
  void SaveFeedbackSettings();
  // The "Edit multiple VC Settings" entries, one per channel input.
  struct VirtualEntry {
    int command = 0;
    int channel = 0;
    CString label;
  };
  std::array<VirtualEntry, kInputs> m_virtualEntries;
  void OnChannelSetChanged(int flag, int) override;
  // The multi-line graph offers each input's virtual channel as the
  // channel set allows; the single line its one channel.
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  // One menu entry per connected input, greyed unless `editable` allows its
  // channel.
  void BuildVirtualEntries(const std::function<bool(int channel)>& editable);

  // The looks a report switches between: kReportLook gives a white
  // background, black axes and a white trace drawn black; kScreenLook sets
  // the chart back from the graph's own settings. The chart's picture goes
  // to the clipboard for the reports (non-zero when it is there).
  enum ChartLook : int { kReportLook = 0, kScreenLook = 1 };
  void ConfigureChart(int look);
  // The time axis's grid in the look's colour.
  void ApplyTimeGridColor();
  // The report prints the event marks black, all but the setting marks,
  // whose colour tells their label; the screen look gives each mark back
  // the colour it had before the report.
  void ApplyMarkerLook();
  int CopyChartToClipboard();
  // The chart and the shown caption in the graph's colours as they are now,
  // its texts in the contrast of the background: after the designer's
  // colour commands.
  void ShowStoredColors();

  // ---- Settings ----
  struct GraphInput {
    int channel = 0;
    CString description;
    COLORREF color = 0;
    std::uint8_t width = 1;
    bool highFrequency = false;
    int arrayItem = -1;
    // Run time.
    float lastValue;
    float lastDamped;
    bool hasData = false;
    bool earlyRescaled = false;
  };
  struct Guide {
    bool on = false;
    double value = 0.0;
    bool custom = false;
    bool showInReview = false;
    bool followsSecond = false;
    bool customColor = false;
    COLORREF color = 0;
    int type = 0;
    int parentId = 0;
    CString parentName;
  };
  struct ArrayGroup {
    bool isArray = false;
    int algorithm = 0;
    int itemCount = 1;
    int inputAlgorithm = 0;
  };
  int m_kind;
  GraphInput m_inputs[kInputs];
  int m_y1Count = 1;
  int m_y2Count = 0;
  double m_y1Min = 0.0, m_y1Max = 100.0, m_y2Min = 0.0, m_y2Max = 100.0;
  // Y1 threshold 1 and 2, Y2 threshold 1 and 2; the single line graph's
  // thresholds are the first two.
  Guide m_guides[4];
  ArrayGroup m_arrayGroups[2];
  bool m_twoPolarity[2] = {};
  bool m_autoScaling = false;
  bool m_scalesToGuides = false;
  bool m_equalScales = false;
  double m_offset[2] = {50.0, 50.0};
  bool m_customAxisColor[3] = {};  // x, y, y2
  COLORREF m_axisColor[3] = {};
  COLORREF m_textColor = 0;
  bool m_grid = false;
  COLORREF m_gridColor = 0;
  bool m_hideNonSystemEvents = false;
  // The axes' marks drawn large.
  bool m_largeFont = false;
  bool m_showName = false;
  std::uint8_t m_lineWidth = 1;
  // Single line graph.
  bool m_outputAbove = true;
  int m_colorChange = 0;
  COLORREF m_conditionColor = 0;
  bool m_inhibitByChannel = false;
  int m_inhibitId = 0;
  CString m_inhibitDescription;
  bool m_constantRange = false;
  double m_range = 0.0;
  double m_rangeIncrement = 0.0;
  double m_rangeStep = 0.0;
  // Template.
  bool m_template = false;
  CString m_templateName;
  std::uint8_t m_templateWidth = 2;
  COLORREF m_templateColor = 0xFF0080;
  bool m_cycleTemplate = false;
  bool m_relativity = false;
  bool m_amplitudeRelative = false;
  bool m_showAsTwoLines = false;
  double m_templateStart = 0.0;
  double m_templateEnd = 0.0;
  double m_templateLength = 0.0;
  int m_cycleCount = 0;
  size_t m_templatePoints = 0;  // points of the curve as last read
  // The number of recorded setting changes when a followed setting was
  // last drawn.
  int m_linkedChangesDrawn = 0;

  // ---- Run time ----
  double m_windowStart = 0.0;
  double m_nextRescale = 0.0;
  double m_lastBlockTime = 0.0;
  bool m_firstBlock[2] = {true, true};
  double m_observedMin[2] = {};
  double m_observedMax[2] = {};
  float m_lastAxisValue[2] = {};
  bool m_canIncrease = true;
  bool m_canDecrease = true;
  bool m_zoomed = false;
  double m_zoomLength = 0.0;
  double m_zoomY[2] = {};
  // Colour change: switch points of the current block.
  std::vector<ThresholdCrossing> m_colorChanges;
  int m_colorChangeCount = 0;
  std::uint8_t m_colorStateAtStart = 0;
  std::vector<ThresholdCrossing> m_inhibitChanges;
  int m_inhibitChangeCount = 0;
  std::uint8_t m_inhibitStartState = 0;
  int m_inhibitState = 2;
  bool m_inhibited = false;
  CInstrument* m_inhibitor = nullptr;
  // The thresholds as the last live block found them, and whether that
  // block found them moved (by a drag or the session window's scale).
  double m_blockThresholds[2] = {};
  bool m_thresholdsMoved = false;
  UINT_PTR m_scaleTimer = 0;
  std::vector<float> m_blockValues;
  // The block as drawn: its missing samples stay missing.
  std::vector<float> m_drawnValues;
  // Review.
  bool m_selectionShown = false;
  double m_selectionStart = 0.0;
  double m_selectionEnd = 0.0;
  bool m_doubleClickPending = false;
  bool m_mouseDown = false;
  int m_thresholdAxis = 1;
  bool m_reportLook = false;
  // The colours of the event marks (from the first marker series) while a
  // report prints them black.
  std::vector<COLORREF> m_markerScreenColors;

  CChart2D m_chart;
  CTextControl m_caption;
  charts::ChartToolTip m_markerTip;

 protected:
  // What the screen designer's half of the class reuses.
  template <class Row>
  int LoadSingleRow(int controlId);
  int LoadSingleLine(int controlId);
  int LoadMultiLine(int controlId);
  // The whole rows, from the members: what the loaders read. The single
  // line's writer serves either table of LoadSingleRow.
  template <class Row>
  void WriteSingleRowOf(Row& row) const;
  void WriteSingleRow(CRecLinegraph& row) const;
  void WriteMultiRow(CRecMultiLine& row) const;
  // A damping period is stored only while its damping is on.
  float StoredDampingPeriod(int input) const {
    return m_dampingOn[input] != 0 ? static_cast<float>(m_dampingPeriod[input]) : 0.0f;
  }
  // The array items of a group's inputs: its first input's item and the
  // group's algorithm (a selector's read through its input).
  void WorkOutArrayGroup(int group);
  void SetUpTimeAndValueAxes();
  CLinegraphInstrument(CScreen* host, int kind, const Layout& layout);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Writes columns of the graph's own row, whichever table it keeps:
  // nothing when the table cannot be opened, text 1036 when the row is
  // missing. `write` takes the record of either table.
  template <class Write>
  void WriteOwnRow(Write write);

 private:
  Layout m_layout;
  static void OnChannelBlock(int input, float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  template <int Input>
  static void OnInputBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
    OnChannelBlock(Input, samples, info, count, context);
  }
  static void OnWindowSync(float*, ConsumerBlockInfo* info, int, intptr_t context);
  static void OnScroll(float*, ConsumerBlockInfo* info, int, intptr_t context);
  static void OnInhibitBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnGuideClock(float*, ConsumerBlockInfo* info, int, intptr_t context);

  void ResetSeries();
  // The line of an event mark of `kind` as the graph draws it now.
  charts::SeriesStyle MarkerStyle(int kind, const CString& label) const;
  COLORREF MarkerBaseColor() const;
  void RemoveSegmentBand(double start, double end);
  void ClearSeries(int group, int series);
  void AddMarkerSeries(double time);
  bool IsLiveDrawing() const;
  bool LinksGuideToParent() const;
  int GroupOfInput(int input) const { return input < 4 ? 1 : 2; }
  bool FitToValue(int axis, float value, double& minimum, double& maximum) const;
  // Takes the fit when it differs from the axis's range, with `widenOnly`
  // only when it passes that range; true when it did.
  bool RefitAxis(int axis, bool widenOnly);
  void StepConstantRange(float value);
  void RestartObservedRange(int axis);
  // ChartListener.
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;
  void OnChartDoubleClick(int button, int shift, int x, int y) override;
  void DrawSelectionOverlay(HDC hdc, const RECT& plot) const;
};
