// The time-frequency instrument (type 29): one spectrogram channel as four
// linked charts: the map of power over time and frequency, the block's
// signal below it, its spectrum beside it and the colour legend. In review
// three linked cursors and a text give time, frequency and value.
#pragma once

#include <string>
#include <vector>

#include "charts/CTChart.h"
#include "charts/ChartListener.h"
#include "instruments/CInstrument.h"
#include "mfc/CBrush.h"
#include "mfc/CMenu.h"
#include "mfc/CStatic.h"
#include "datafiles/TVirtChannelSettings.h"

class CSTFTInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7027;
  static constexpr int kSpectrogramId = 8070, kSpectrumId = 8071, kSignalId = 8072, kLegendId = 8073,
                       kCursorTextId = 8074;
  static constexpr int kType = 29;
  static constexpr int kSpectrogramKind = 6;
  static constexpr int kLegendSteps = 300;

  explicit CSTFTInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override { ClearSeries(); }
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return ChannelNumber; }

  // The channel's rate, settings and block geometry; false when the
  // geometry cannot be worked out.
  virtual bool TakeChannelGeometry();
  // Holds the frequency scale under half the Nyquist frequency of the
  // channel's geometry, and the visible range inside the scale.
  void LimitFrequencies();
  // The row's channel checked against the screen's channel set as the load
  // reads it: kLoadMissingRow drops the instrument.
  virtual int CheckChannelAtLoad();
  bool ReadSpectrogramSettings();
  // The block geometry from the library's dimension query; false when the
  // query refused or gave sizes a block cannot have.
  bool ComputeDimensions();
  // Puts the frequency ranges onto the bin step (and writes them back).
  void SnapFrequencies(double step);
  void ComputeVisibleRanges();
  void OnDataBlock(const float* values, const BlockHeader& header, int count);
  void ClearSeries();
  void BuildColorPalette(bool withLegend);
  void BuildColorLegend();
  // The texts of the legend's five labels for the colour range, with the
  // decimals that keep them apart.
  static std::vector<CString> LegendLabels(double minimum, double maximum);
  void ApplyAmplitudeScale();
  void ApplyVisibleFrequencyRange();
  void CreateGridArrays();
  void LayoutCharts();
  void ShowCursors(bool on);
  void UpdateCursorText();
  // The signal's time labels in review: the block's span, or its start and
  // end times once a block lies that far into the session.
  void SetReviewTimeLabels();
  // The grid cell value under (frame, bin), AmplitudeMin added; 0 outside.
  double GridValueAt(double frame, double bin) const;

  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kVisibleFrequency = 8053,
    kAutoScale = 8060, kHide = 8066,
  };
  HMENU BuildContextMenu(CMenu& menu);
  bool OnCommand(int command);
  void OnVisibleFrequency();

  // Row values and geometry, named as the block describes them.
  int ChannelNumber = 0;
  CString ChannelDescription;
  COLORREF SignalColor = RGB(0, 255, 0);
  COLORREF FrequencyColor = RGB(255, 0, 0);
  bool AutoScaling = false;
  int FrequencyLineWidth = 1, SignalLineWidth = 1;
  COLORREF GridColor = 0;
  double AmplitudeMax = 100.0, AmplitudeMin = 0.0;
  double FrequencyMin = 1.0, FrequencyMax = 64.0;
  double VisibleFrequencyMin = 1.0, VisibleFrequencyMax = 64.0;
  double SignalMin = -10.0, SignalMax = 10.0;
  bool Grid = false;
  bool TwoPolarity = true;
  int InputRate = 256;
  double NyquistFrequency = 128.0;
  double SpanSeconds = 1.0;
  double FrameStep = 1.0, SampleStep = 1.0 / 256, BinStep = 1.0, SpectrumStep = 1.0;
  unsigned FrameCount = 17, BinCount = 64, SignalCount = 256, SpectrumCount = 128, VisibleBinCount = 0;
  double BinsPerHz = 0.5, FramesPerSecond = 17.0;
  int AlgorithmCode = 0;
  TVirtChannelSettings SpectrogramParameters{};
  int BinHigh = 0, SpectrumHigh = 0, BinLow = 0, SpectrumLow = 0;
  double BlockTime = 0.0;
  bool FirstBlockAfterSeek = false;
  CString CursorText;
  COLORREF TextColor = 0;
  InputCallback DataCallback = nullptr;
  std::vector<double> GridBins, GridFrames, GridValues;

  CTChart m_spectrogram, m_spectrum, m_signal, m_legend;
  CStatic m_cursorStatic;
  // The instrument's colour: the client between the charts and the review
  // text's background.
  CBrush BackgroundBrush;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What the screen designer's half of the class reuses.
  void ApplyColors();
  void SetupAxes();
  // The whole row, from the members: what the load reads.
  void WriteRow(class CRecSTFT& row) const;
  // The scales, grid arrays, colours and lines from the current values.
  void LayOutAndDraw();

 private:
  // The charts' mouse and cursor events, each chart its own.
  class CursorLink : public charts::ChartListener {
   public:
    CursorLink(CSTFTInstrument& owner, int chart, const CTChart& window)
        : owner_(owner), chart_(chart), window_(window) {}
    void OnChartMouseDown(int button, int, int, int) override;
    void OnChartMouseUp(int button, int, int, int) override;
    void OnChartCursorMoved(int tool, double x, double y) override;

   private:
    CSTFTInstrument& owner_;
    int chart_;
    const CTChart& window_;
    bool down_ = false;
    bool tracking_ = false;
    // While the right button is held (its menu), the mouse moves nothing.
    bool rightDown_ = false;
  };
  static void OnData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool Reviewing() const;
  void MoveCursors(int chart, double x, double y);
  // In review a frequency cursor left outside a new visible range goes to
  // its middle, with the map's cursor on the same bin, so the cursors keep
  // reading a frequency the charts show.
  void KeepFrequencyCursorInView();
  void WriteFrequenciesToRow();

  CursorLink m_spectrogramLink{*this, kSpectrogramId, m_spectrogram};
  CursorLink m_spectrumLink{*this, kSpectrumId, m_spectrum};
  CursorLink m_signalLink{*this, kSignalId, m_signal};
};
