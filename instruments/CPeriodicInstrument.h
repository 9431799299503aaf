// The periodic instrument (type 38): a channel that gives one value per
// cycle of a periodic signal (a breath, a heartbeat) and no data between,
// shown as cycle bars, a cycle line or a time line. Live, the cycle types
// keep the newest cycles in view and the time line scrolls or pages with
// the session; in review every cycle is kept with its time and shown in
// groups through the step control.
#pragma once

#include <cstdint>
#include <vector>

#include "instruments/CChartInstrument.h"

class CPeriodicInstrument : public CChartInstrument, public StepControlled {
 public:
  static constexpr UINT kTemplateId = 7062;
  static constexpr int kChartId = 8068;
  static constexpr int kType = 38;
  static constexpr int kCycleKind = 25;
  enum GraphType : int { kCycleBars = 0, kCycleLine = 1, kTimeLine = 2 };

  explicit CPeriodicInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StartDisplay() override { m_running = true; }
  void StopDisplay() override;
  void ResetDisplay() override;
  void Rewind() override { OnTimeWindowChanged(); }
  void RefreshFromSettings() override;
  void OnTimeWindowChanged() override;
  void SetReviewOption() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  // Which graph it draws: the cycles as bars or a line, or the time line
  // of the time-dependent tachogram.
  int GetGraphKind() const { return m_graphType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return m_channel; }
  // Its channel's settings are not opened from its menu, whatever the
  // channel set's records say: the instrument keeps the base's answer to a
  // channel-set change.
  bool TakeVirtualChannels(const VirtualChannelLookup&) override {
    OnChannelSetChanged(0, 0);
    return true;
  }

  void ProcessSamples(const float* samples, int count, const BlockHeader& header);
  void AddCycleValue(float value, int sampleIndex);
  void AppendTimePoint(float value, double time);
  void ScrollTimeWindow(double t);
  void FollowReviewWindow(double t);
  void ApplyAxes();
  void ApplyTimeAxis();
  void ApplyYRange();
  void FitYWithMargin();
  void FitYToVisibleCycles();
  void FitYToTimeWindow();
  void ApplyVisibleRange();
  void ApplyFontAndMargins();
  // The chart's look from the settings: the background (which gives the
  // grid the contrasting colour), the grid, the curve, the bars.
  void ApplyBackground();
  void ApplyGrid();
  void ApplySeriesStyle();
  void ApplyBarStyle();
  // The designer's picture of the graph, never stored: one value per point
  // of the x axis (at most kMostPreviewPoints), or a swing over the time
  // window for the time line.
  static constexpr int kMostPreviewPoints = 100;
  void DrawPreview();
  void ShowStep(int group) override;
  void OnStepControlClosed() override { ForgetStepControl(); }

  // Context menu and commands.
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kVisiblePoints = 8053,
    kAutoScale = 8060, kHide = 8066, kStepControl = 8101,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  bool OnCommand(int command) override;
  void EditVisiblePoints();

  // Row values.
  int m_channel = 0;
  CString m_description;
  int m_graphType = kCycleBars;
  int m_lineWidth = 2;
  bool m_grid = false;
  COLORREF m_gridColor = 0;
  COLORREF m_color = RGB(255, 255, 255);
  double m_yMax = 100.0;
  double m_yMin = 0.0;
  double m_xMax = 10.0;
  int m_visibleRange = 10;
  bool m_showOutlines = false;
  bool m_showAs3D = false;
  bool m_autoScaling = false;
  bool m_largeFont = false;

  // Display state.
  double m_windowStart = 0.0;
  int m_cycleCounter = 0;  // cycles: the last cycle's number; time line: the capacity
  int m_pointCount = 0;
  double m_runningMin = 0.0;
  double m_runningMax = 0.0;
  float m_lastValue = 0.0f;
  double m_firstVisible = 0.0;
  double m_lastVisible = 10.0;
  bool m_clearPending = true;
  bool m_windowReset = false;
  bool m_timeWindowChanged = false;
  bool m_pendingReviewOption = false;
  bool m_reviewOption = false;
  bool m_firstValue = true;
  std::uint32_t m_sampleRate = 0;
  int m_group = 0;
  std::vector<double> m_cycleTimes;

 protected:
  void OnChartSized() override { ApplyFontAndMargins(); }
  // What the screen designer's half of the class reuses: the whole row,
  // from the members.
  void WriteRow(class CRecPeriodicInstrument& row) const;

 private:
  static void OnSamples(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnTick(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnWindow(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool IsTimeLine() const { return m_graphType == kTimeLine; }
  // The running extremes gathered afresh from points first .. last.
  void GatherExtremes(int first, int last);
  void SetYAxis();
  charts::ChartData& Series() const { return m_chart.GetChart()->Data(1); }
};
