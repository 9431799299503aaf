// The 3-D spectrum instrument (type 10): the spectra of one spectral
// channel as a waterfall surface, frequency across, amplitude up and time
// in depth. Rows scroll or page through the time window; in review a marker
// plane stands at the replay time with the spectrum at that time. The mouse
// shifts, zooms and turns the view.
#pragma once

#include <vector>

#include "charts/CTChart.h"
#include "charts/ChartListener.h"
#include "instruments/CInstrument.h"
#include "mfc/CMenu.h"

class C3DInstrument : public CInstrument, private charts::ChartListener {
 public:
  static constexpr UINT kTemplateId = 7006;
  static constexpr int kChartId = 8005;
  static constexpr int kType = 10;
  static constexpr int kSpectralKind = 2;
  // The series of the chart.
  enum Series : int { kReviewSpectrum = 0, kMarker = 1, kSurface = 2 };

  // How the rows of one time window are laid: how many, how many spectra
  // make one row and how far apart they stand.
  struct RowLayout {
    int rows;
    int decimation;
    double period;
  };
  // For a window of `seconds` with `spectraPerSecond` spectra a second.
  static RowLayout RowsForWindow(double seconds, int spectraPerSecond);

  explicit C3DInstrument(CScreen* host);

  // The highest frequency a spectral channel of the window option and input
  // rate gives: half a hertz for the 64-second window (option 2), else a
  // quarter of the rate; and the frequency step of the option.
  static double FrequencyLimitFor(int option, int inputRate);
  static double FrequencyStepFor(int option);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void ResetDisplay() override;
  void Rewind() override { OnTimeWindowChanged(); }
  void RefreshFromSettings() override;
  void OnTimeWindowChanged() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  void AfterReviewRefresh() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return m_channel; }

  void ComputeVisibleBins();
  // The panel in the background colour, the axes in its contrast.
  void ApplyPanelColors();
  // The axis labels in the large or the plain font.
  void ApplyFontSize();
  void ProcessBlock(const float* samples, int count, const BlockHeader& header);
  void OnTick(double time);
  void ApplyPalette();
  void ApplyTimeAxis();
  void ApplyView();
  void DrawMarkerPlane(double time);

  enum Command : int {
    kRestoreView = 8042, kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056,
    kVisibleFrequency = 8053, kAutoScale = 8060, kHide = 8066, kHideMarker = 8101,
  };
  HMENU BuildContextMenu(CMenu& menu);
  bool OnCommand(int command);
  void EditVisibleFrequencies();

  // The mouse on the chart changes the view: shift (1), zoom (2), turn (3).
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;

  // Row values.
  int m_channel = 0;
  CString m_description;
  double m_zMax = 100.0;
  double m_yMax = 100.0;
  double m_yMin = 0.0;
  int m_option = 0;
  double m_yMaxVisible = 100.0;
  double m_yMinVisible = 0.0;
  int m_elevation = 334, m_rotation = 327, m_zoom = 70, m_horizontalOffset = 4, m_verticalOffset = -10;
  bool m_autoScaling = false;
  bool m_hideTimeMarker = false;
  bool m_largeFont = false;

  // Derived state.
  double m_maximumFrequency = 512.0;
  double m_binWidth = 1.0;
  int m_firstBin = 0;
  int m_lastBin = 0;
  int m_binsShown = 0;
  RowLayout m_layout{40, 1, 5.0 / 39};
  double m_timeStart = 0.0;
  double m_rowTime = 0.0;
  int m_rows = 0;
  int m_spectraCounted = 0;
  bool m_firstRow = true;
  bool m_layoutPending = true;
  std::vector<float> m_reviewSamples;
  int m_reviewBins = 0;
  int m_mouseMode = 0;
  POINT m_mouseStart{};

  CTChart m_chart;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What the screen designer's half of the class reuses: the row's channel
  // checked against the screen's channel set as the load reads it
  // (kLoadMissingRow drops the instrument); the step and the limit a load
  // takes from the window option and the channel's rate (the channel set
  // told as out of date when it gives none); and the stored frequency
  // ranges held to the limit and the step, the instrument marked modified
  // where the visible range moves.
  virtual int CheckChannelAtLoad();
  virtual void TakeGridAtLoad();
  // The whole row, from the members: what the load reads.
  void WriteRow(class CRec3DSpectrum& row) const;
  virtual void HoldFrequencyRanges();

 private:
  static void OnBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnClock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool TakesBlocks() const;
  bool Reviewing() const;
  void AddRow(const float* bins, int binCount, std::vector<charts::TPoint>& points) const;
  void SetSurfaceGrid(const std::vector<charts::TPoint>& points);
  void PageForward();
  void DropOldRows();
  void ApplyAmplitudeAxis();
  charts::TChart* Chart() const { return m_chart.GetChart(); }
};
