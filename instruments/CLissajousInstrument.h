// The Lissajous instrument (type 27): an X-Y plot. With two channels their
// samples are paired into a trail covering the last trail period, earlier
// trails staying as shadows; with one paired channel each value is plotted
// against the one before it as a growing cloud of points.
#pragma once

#include <cstdint>
#include <vector>

#include "instruments/CChartInstrument.h"

class CLissajousInstrument : public CChartInstrument {
 public:
  static constexpr UINT kTemplateId = 7024;
  static constexpr int kChartId = 8064;
  static constexpr int kType = 27;
  static constexpr int kPairedKind = 25;
  enum Connection : int { kTwoChannels = 0, kOneChannel = 1 };

  explicit CLissajousInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override { ResetTrail(); }
  void ToggleDisplayOption() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  // In review, the figure of the trail period (or, without one, the time
  // window) that ends at the review time, fetched from the recording.
  void RefreshValue() override;

  void OnInputBlock(int input, const float* samples, int count, const BlockHeader& header);
  // Pairs a Y block with the pending X block into the trail.
  void PlotPoints(const std::vector<float>& y, const BlockHeader& header);
  // One point (previous value, value) of the cloud.
  void PlotCloudPoint(double x, double y);
  void ResetTrail();
  void ApplyScale();
  void ApplySeriesStyle(int series, bool shadow);
  void ApplyFontAndMargins();
  void SetReportLook(bool screenLook);
  // The chart's series, scale and grid for the plot kind and the row
  // values.
  void SetUpChart();
  bool CopyChartToClipboard();

  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kEditX = 8084, kEditY = 8085,
    kSettings = 8081, kAutoScale = 8060, kHide = 8066,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  bool OnCommand(int command) override;
  // Each input offers its virtual channel's settings as the channel set
  // allows: the X entry first, then the Y entry.
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  CString ConnectionText() const;
  void EditDamping();
  // A cloud's point size and the size of its newest point, written to the
  // row at once.
  void EditPointSizes();

  // A Poincare plot: one channel, kept in both columns.
  bool OneChannel() const { return m_connection == kOneChannel; }

  // The virtual-channel entries of the inputs; empty until the session's
  // channel set tells which inputs may be edited.
  VirtualChannelEntry m_virtualEntries[2];

  // Row values.
  int m_connection = -1;
  int m_channel[2] = {};
  CString m_description[2];
  COLORREF m_foreColor = 0;
  COLORREF m_shadowColor = 0;
  bool m_grid = false;
  COLORREF m_gridColor = 0;
  int m_lineWidth = 1;
  double m_period = 1.0;
  int m_shadowMode = 0;
  bool m_autoScaling = false;
  bool m_largeFont = false;
  double m_scaleMax = 100.0, m_scaleMin = 0.0;
  double m_runningMax = 100.0, m_runningMin = 0.0;

  // The trail.
  int m_trailLength = 0;
  int m_shadowIndex = 0;
  bool m_hasPrevious = false;
  float m_previous = 0.0f;
  bool m_styleReset = true;
  bool m_redrawPending = true;
  float m_lastValid[2];
  bool m_hadValid[2] = {};
  float m_lastDamped[2];
  std::vector<float> m_pendingX;
  // The block being taken, its room kept (it trades places with m_pendingX).
  std::vector<float> m_blockWork;
  bool m_xPending = false;
  // Set while the review time's span is drawn from the recording.
  bool m_reviewFetch = false;

 private:
  static void OnXBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnYBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool MarksNewest() const { return OneChannel() && !Reviewing() && m_period < 0; }
  // Empties a series to its first point, keeping its allocation.
  void EmptySeries(int series);
  // The screen look (or the report's) with the grid colour as it stands.
  void ApplyLook(bool screenLook);
  void DampBlock(int input, std::vector<float>& work, const BlockHeader& header);
};
