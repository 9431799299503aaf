// The spectrum instrument (type 9): the newest amplitude spectrum of one or
// two spectral channels as up to twelve coloured frequency bands, with peak
// and median markers, reference curves, automatic scaling, and the second
// channel either mirrored below the axis or subtracted from the first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "instruments/CSpectralInstrument.h"

class CFFTInstrument : public CSpectralInstrument {
 public:
  static constexpr UINT kTemplateId = 7005;
  static constexpr int kChartId = 8004;
  static constexpr int kType = 9;
  static constexpr int kMaxBands = 12;
  // The channel kind a spectral virtual channel has.
  static constexpr int kSpectralKind = 2;

  explicit CFFTInstrument(CScreen* host);

  // The frequency grid of a spectral channel's window option (0: one
  // second, 1: two seconds, 2: 64 seconds): its step, and the highest
  // frequency a channel of the input rate gives.
  static double FrequencyStepOf(int option);
  static double FrequencyLimitOf(int option, int inputRate);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }

  // Draws one spectrum of input 0 or 1 into its band series.
  void ProcessSpectrumBlock(int input, const float* samples, int count, const BlockHeader& header);
  void ProcessFrameBlock(int input, const float* samples, int count, const BlockHeader& header) override {
    ProcessSpectrumBlock(input, samples, count, header);
  }
  // The bins of band n (1-based) at bin width w.
  int CountBandBins(int band, double binWidth) const;
  void LoadTemplates();
  void ApplyAxisRanges();
  void ApplyBandColours();
  void ApplyFontSize();

  // Command 8053: the visible frequency range, shown at once and stored.
  void EditVisibleRange() override;
  // The range the chart's frequency axis shows for the visible range.
  void ShowVisibleRange();

  // Row values.
  int m_bands = 1;
  std::array<COLORREF, kMaxBands> m_bandColor{};
  std::array<double, kMaxBands> m_bandTop{};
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

  // Derived state.
  int m_inputRate = 0;
  double m_maximumFrequency = 0.0;
  double m_frequencyStep = 1.0;
  std::array<int, kMaxBands> m_bandBins{};
  int m_previousPeak[2] = {1, 1};
  int m_previousMedian[2] = {1, 1};
  // The first channel's spectrum kept for the second channel's block in
  // difference mode: this instrument's own, sized to the spectrum.
  std::vector<float> m_difference;

 protected:
  // What the screen designer's half of the class reuses.
  void LoadRow(class CRecSpectrum& row);
  // The whole row, from the members: what the load reads.
  void WriteRow(CRecSpectrum& row) const;
  // The stored frequencies held to what the spectrum can show: the range
  // within the channel's limit and above its step, the visible range
  // within it.
  void ClampFrequencyRanges();
  void ClampFrequencyRangesTo(double limit, double step);
  // Whether a load keeps the stored range as it is, holding only the
  // visible range within it: no channel tells a grid then.
  virtual bool KeepsStoredRange() const { return false; }
  // The highest frequency when no channel tells one: that of the stored
  // window.
  virtual double LimitWithoutChannels() const { return m_option == 2 ? 0.5 : 512.0; }

  // Per drawn input one series per band and one per marker that is on.
  void ApplySeriesCount();
  int VisibleRangeText() const override { return 1039; }
  bool MirrorsSecond() const override { return m_twoChannels && m_mode == 0; }
  // In difference mode the first channel's spectrum waits for the second's.
  InputCallback CallbackFor(int index) const override;

 private:
  static void OnDifferenceFirst(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnDifferenceSecond(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool DifferenceMode() const { return m_twoChannels && m_mode == 1; }
  // Inputs drawn as their own series: two when both spectra are shown.
  int DrawnInputs() const { return m_twoChannels && m_mode == 0 ? 2 : 1; }
  int MarkersOn() const { return int(m_peakMarker) + int(m_medianMarker); }
  int PeakSeries(int input) const { return DrawnInputs() * m_bands + input * MarkersOn() + 1; }
  int MedianSeries(int input) const { return PeakSeries(input) + (m_peakMarker ? 1 : 0); }
  void RebuildLayout(int input, int first, int points, double binWidth);
  void DrawMarkers(int input, const float* bins, int first, int last, int peak, double total);
  void HideTemplate(int series);
};
