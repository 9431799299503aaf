// The spectrum instrument (type 9): the newest amplitude spectrum of one or
// two spectral channels as up to twelve coloured frequency bands, with peak
// and median markers, reference curves, automatic scaling, and the second
// channel either mirrored below the axis or subtracted from the first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "instruments/CChartInstrument.h"

class CFFTInstrument : public CChartInstrument {
 public:
  static constexpr UINT kTemplateId = 7005;
  static constexpr int kChartId = 8004;
  static constexpr int kType = 9;
  static constexpr int kMaxBands = 12;
  // The channel kind a spectral virtual channel has.
  static constexpr int kSpectralKind = 2;

  explicit CFFTInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void ResetDisplay() override { RefreshFromSettings(); }
  void RefreshFromSettings() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override;

  // Draws one spectrum of input 0 or 1 into its band series.
  void ProcessSpectrumBlock(int input, const float* samples, int count, const BlockHeader& header);
  // The bins of band n (1-based) at bin width w.
  int CountBandBins(int band, double binWidth) const;
  void LoadTemplates();
  void ApplyAxisRanges();
  void ApplyBandColours();
  void ApplyChartColours();
  void ApplyFontSize();

  // The scale automatic scaling gives a running peak: the peak plus a
  // fifth of it (at least 0.1), truncated to two decimals.
  static double ScaleForPeak(double peak);
  // Whether the running peak has left 0.8 .. 1.2 times the scale.
  static bool PeakLeavesScale(double peak, double scale) { return peak > 1.2 * scale || peak < 0.8 * scale; }

  // Context menu and commands.
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kEditFirst = 8084,
    kEditSecond = 8085, kVisibleFrequency = 8053, kAutoScale = 8060, kHide = 8066,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  bool OnCommand(int command) override;
  CString ConnectionText() const;
  // Command 8053: the visible frequency range, shown at once and stored.
  void EditVisibleFrequencies();
  // The range the chart's frequency axis shows for the visible range.
  void ShowVisibleRange();

  // Row values.
  bool m_twoChannels = false;
  bool m_orientation = true;
  int m_channel[2] = {};
  CString m_description[2];
  int m_bands = 1;
  std::array<COLORREF, kMaxBands> m_bandColor{};
  std::array<double, kMaxBands> m_bandTop{};
  double m_yMax = 100.0;
  double m_yMin = 0.0;
  double m_xMax = 100.0;
  double m_xMin = 0.0;
  double m_xMaxVisible = 100.0;
  double m_xMinVisible = 0.0;
  bool m_template = false;
  bool m_symmetrical = false;
  CString m_positiveTemplate;
  CString m_negativeTemplate;
  int m_templateWidth = 1;
  COLORREF m_templateColor = 0;
  COLORREF m_peakColor = 0;
  COLORREF m_medianColor = 0;
  int m_mode = 0;  // with two channels: 0 both, 1 the difference
  bool m_peakMarker = false;
  bool m_medianMarker = false;
  int m_option = 0;
  bool m_showOutlines = false;
  bool m_autoScaling = false;
  bool m_largeFont = false;

  // Derived state.
  int m_inputRate = 0;
  double m_maximumFrequency = 0.0;
  double m_frequencyStep = 1.0;
  std::array<int, kMaxBands> m_bandBins{};
  int m_previousPeak[2] = {1, 1};
  int m_previousMedian[2] = {1, 1};
  double m_runningPeak = 0.0;
  bool m_rebuildX = true;
  bool m_rebuild[2] = {true, true};
  bool m_force = false;
  InputCallback m_callback[2] = {};
  // The first channel's spectrum kept for the second channel's block in
  // difference mode: this instrument's own, sized to the spectrum.
  std::vector<float> m_difference;

 private:
  static void OnFirstBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnSecondBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnDifferenceFirst(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnDifferenceSecond(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool DifferenceMode() const { return m_twoChannels && m_mode == 1; }
  // Inputs drawn as their own series: two when both spectra are shown.
  int DrawnInputs() const { return m_twoChannels && m_mode == 0 ? 2 : 1; }
  int MarkersOn() const { return int(m_peakMarker) + int(m_medianMarker); }
  int PeakSeries(int input) const { return DrawnInputs() * m_bands + input * MarkersOn() + 1; }
  int MedianSeries(int input) const { return PeakSeries(input) + (m_peakMarker ? 1 : 0); }
  bool PassesTimeGate(const BlockHeader& header);
  void RebuildLayout(int input, int first, int points, double binWidth);
  void ReviewScale(int input, double blockPeak);
  void DrawMarkers(int input, const float* bins, int first, int last, int peak, double total);
  void LoadRow(class CRecSpectrum& row);
  void HideTemplate(int series);
};
