// The trend histogram (type 16): each rising edge of a control channel
// above 50 takes one step, at which the current value of up to four
// channels on Y1 (bars, stacked bars or lines) and four on Y2 (lines) is
// recorded as the next point. Live, the chart scrolls to keep the newest
// steps in view; in review every step is kept with its time and shown a
// view length at a time.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "charts/ChartListener.h"
#include "charts/ChartToolTip.h"
#include "instruments/CChartInstrument.h"

class CHistogramInstrument : public CChartInstrument, public StepControlled, private charts::ChartListener {
 public:
  static constexpr UINT kTemplateId = 7013;
  static constexpr int kChartId = 8019;
  static constexpr int kType = 16;
  static constexpr int kSlots = 8;
  static constexpr int kSlotsPerGroup = 4;
  // A control value strictly above it is high.
  static constexpr float kTriggerLevel = 50.0f;

  explicit CHistogramInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  void OnTimeWindowChanged() override { m_timeWindowChanged = true; }
  void SetReviewOption() override;
  void ToggleDisplayOption() override;
  void AddEventMarker() override;
  void RemoveFoundMarker() override;
  void EndMarkerEdit() override;
  void MoveFoundMarker() override;
  void SetMarkerLabel() override;
  void RefreshValue() override;
  void SetTimeRange() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;

  // The delivery: the blocks of the signal channels and the control
  // channel, then the end of the delivery, which takes the steps.
  void OnSignalBlock(int slot, const float* samples, const BlockHeader& header, int count);
  void OnControlBlock(const float* values, int count);
  void OnBlockEnd();
  bool AddStep(int position);
  void ClearSteps();
  void RescaleFromData();

  // Chart layout and views.
  void ApplyFontLayout();
  void ApplyAxisColours();
  void ApplySeriesStyles();
  void ApplyGrid();
  // The first group's chart type by the graph type, the bar outlines, the
  // bars' width and their 3D look.
  void ApplyBarStyle();
  void ResetAxes();
  void ApplyY2Axis();
  void ApplyVisibleRange();
  // The designer's picture of the graph, never stored: one series per
  // counted channel of each axis, a point per step of the x axis (at most
  // kMostPreviewPoints), each series a different staircase within its
  // axis's scale.
  static constexpr int kMostPreviewPoints = 100;
  void DrawPreview();
  // Segment n of one view length each (0: every step).
  void ShowStep(int segment) override;
  void OnStepControlClosed() override { ForgetStepControl(); }
  // The segments a report walks: the data held divided by the view length,
  // rounded up.
  int GetSegmentCount() const;
  bool CopyChartToClipboard();
  // False gives the printable look (white, black axes); true the screen's.
  void SetReportLook(bool screenLook);
  // Where on the step axis a session time falls: between the last step
  // taken at or before it and the next.
  double StepPosition(double time) const;
  // Review: the label of the marker within 0.2 steps of the mouse becomes
  // the chart's tip; elsewhere the tip is deactivated.
  void ShowMarkerTip(int x, int y);
  HWND MarkerTipWindow() const { return m_markerTip.Window(); }

  // Context menu and commands.
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditSettings = 8042, kEditVirtualSettings = 8056, kVisiblePoints = 8053,
    kAutoScale = 8060, kHide = 8066, kStepControl = 8101, kSelectItem = 8083, kFirstEntry = 8084,
    kLastEntry = 8092,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  // Each signal channel and the control channel offer their settings as
  // the channel set allows.
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  bool OnCommand(int command) override;
  CString ConnectionText() const;
  void EditVisiblePoints();
  // The elements of the groups on array channels, Y1 first; in review the
  // steps are taken again with the new elements.
  void SelectArrayItems();

  struct Marker {
    int series = 0;
    double time = 0.0;
    CString label;  // at most 63 characters
  };

  // Row values, packed: the channels of a group fill its first slots.
  std::array<int, kSlots> m_channel{};
  // The virtual-channel submenu's entries: one per signal slot, then the
  // control channel's; empty until the session's channel set tells which
  // channels may be edited.
  std::array<VirtualChannelEntry, kSlots + 1> m_virtualEntries;
  std::array<CString, kSlots> m_description;
  std::array<COLORREF, kSlots> m_color{};
  std::array<int, kSlots> m_lineWidth{};
  std::array<int, kSlots> m_arrayItem{};
  int m_groupChannels[2] = {};
  bool m_arrayMode[2] = {};
  int m_algorithm[2] = {};
  int m_itemsPerSample[2] = {};
  int m_inputAlgorithm[2] = {};
  int m_controlChannel = 0;
  CString m_controlDescription;
  bool m_showOutlines = false;
  bool m_showAs3D = false;
  bool m_autoScaling = false;
  bool m_twoPolarity = false;
  int m_graphType = 0;  // Y1: 0 bars, 1 stacked bars, 2 lines
  bool m_grid = false;
  COLORREF m_gridColor = 0;
  bool m_largeFont = false;
  double m_yMin = 0.0, m_yMax = 0.0, m_yMin2 = 0.0, m_yMax2 = 0.0;
  double m_workMin = 0.0, m_workMax = 0.0, m_workMin2 = 0.0, m_workMax2 = 0.0;
  double m_xMax = 10.0;
  int m_viewLength = 10;

  // The delivery in hand.
  std::array<std::vector<float>, kSlots> m_pending;
  std::array<bool, kSlots> m_hasPending{};
  std::array<float, kSlots> m_lastValid{};
  std::vector<std::uint8_t> m_triggers;
  bool m_hasTriggers = false;
  int m_previousLevel = 0;
  int m_blockLength = 0;
  bool m_dataPending = false;
  std::uint32_t m_sampleRate = 0;

  // Steps and views.
  int m_stepTotal = 0;
  int m_pointsHeld = 0;
  std::vector<double> m_stepTimes;
  std::list<Marker> m_markers;
  double m_viewStart = 0.0;
  double m_viewEnd = 10.0;
  int m_segment = 0;
  bool m_windowFollow = false;
  bool m_firstStepPending = true;
  bool m_timeWindowChanged = false;
  bool m_restartInReview = false;
  charts::ChartToolTip m_markerTip;


 protected:
  // What the screen designer's half of the class reuses: the channels as
  // the loader reads them, and the whole row from the members (its Y2
  // scale unipolar, as the loader takes it).
  void LoadChannels(class CRecHistogram& row);
  void WriteRow(CRecHistogram& row) const;
  void OnChartSized() override { ApplyFontLayout(); }

 private:
  template <int Slot>
  static void OnSignal(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnControl(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnEnd(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  int GroupOf(int slot) const { return slot / kSlotsPerGroup; }
  int SeriesOf(int slot) const { return slot % kSlotsPerGroup + 1; }
  bool Stacked() const { return m_graphType == 1; }
  bool ReviewingAway() const;
  void ForgetPending();
  void ResizeSeries();
  int AllocatedPoints() const;
  // The last valid sample of a pending block at or before a position.
  bool ValueAt(int slot, int position, float& value) const;
  void ShiftLiveChart(int step);
  // The working ranges of both groups over the points from .. to, each
  // value with a margin of 0.1 (stacked bars by their sums per point);
  // negative[g] tells whether group g showed a value below zero.
  void RangesOverPoints(int from, int to, bool negative[2]);
  void ApplyRanges(bool y1Changed, bool y2Changed);
  void SetY1Axis();
  void ViewSteps(double start, double end);
  // ChartListener: the mouse over the chart in review.
  void OnChartMouseMove(int button, int shift, int x, int y) override;
};
