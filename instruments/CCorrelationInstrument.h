// The correlation instrument (type 18): the newest frame of an array
// channel (a correlation function) as one curve over a lag axis symmetric
// about zero, live and at the replay time in review. Its Y axis starts at
// zero and only ever grows downwards to the lowest value drawn.
#pragma once

#include "instruments/CChartInstrument.h"

class CCorrelationInstrument : public CChartInstrument {
 public:
  static constexpr UINT kTemplateId = 7017;
  static constexpr int kChartId = 1416;
  static constexpr int kType = 18;
  static constexpr int kFrameKind = 3;
  // Lag between neighbouring points of a frame.
  static constexpr double kLagStep = 0.125;

  explicit CCorrelationInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void ResetDisplay() override;
  void RefreshFromSettings() override { ResetDisplay(); }
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo) override { return true; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return m_channel; }

  void PlotFrame(const float* samples, int count, const BlockHeader& header);

  // The chart's look from the settings.
  void ApplyBackground();
  void ApplyColor();
  void ApplyLargeFont();
  // The designer's picture of the curve, never stored: kPreviewPoints
  // points of a damped swing over the lags from kPreviewStart.
  static constexpr int kPreviewPoints = 13;
  static constexpr double kPreviewStart = -5.0;
  void DrawPreview();

  enum Command : int { kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kHide = 8066 };
  HMENU BuildContextMenu(CMenu& menu) override;
  bool OnCommand(int command) override;

  int m_channel = 0;
  CString m_description;
  double m_yMax = 1.0;
  double m_yMin = -0.5;
  double m_xHalfSpan = 5.0;
  COLORREF m_color = 0;
  bool m_largeFont = false;

 protected:
  // What the screen designer's half of the class reuses: the whole row,
  // from the members.
  void WriteRow(class CRecCorrelation& row) const;

 private:
  static void OnDataBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
};
