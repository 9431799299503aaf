// The bar graph (type 5): the latest value of one channel as one bar on a
// 2-D chart, vertical or horizontal, with up to two threshold lines, a bar
// colour that follows the output state, the inhibit state or the value's
// zone, automatic scaling, damping and the base's threshold decision.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/CChart2D.h"
#include "charts/ChartListener.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "instruments/InhibitInput.h"
#include "mfc/CMenu.h"

class CRecBargraph;

class CBargraphInstrument : public CInstrument, private charts::ChartListener {
 public:
  static constexpr UINT kTemplateId = 7003;
  static constexpr int kChartId = 8001;
  static constexpr int kLabelId = 8007;
  static constexpr int kType = 5;

  explicit CBargraphInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  double GetLagDistance() override { return (m_scaleMaximum - m_scaleMinimum) * m_lagValue / 100.0; }
  void StartDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  void DisableThreshold() override;
  void TakeArrayItemValue(const std::int32_t* values, const std::uint8_t* description, int count) override;
  void SetThresholdValue(float value) override;
  void SetScaleMinimum(int value) override { m_scaleMinimum = value; }
  void SetScaleMaximum(int value) override { m_scaleMaximum = value; }
  int GetInstrumentType() override { return kType; }
  bool HasThreshold() override { return m_thresholdOn; }
  int GetOptionValue() override { return m_threeZones; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool HasSecondThreshold() override { return m_dualThreshold; }
  int GetFeedbackColor() override { return static_cast<int>(m_barColor); }
  void GetThresholdBlock(ThresholdInfo& info) override;
  int GetArrayItemIndex() override { return m_thresholdChannel; }
  void RedrawValue() override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_thresholdsMoved; }
  bool HasFixedThreshold() override { return m_thresholdOn; }
  int GetChannelNumber() override { return m_channel; }
  bool IsInhibited() override;

  void ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void ShowValue(float value);
  void ApplyScale(bool recompute);
  void DrawThresholds();
  void PlaceThresholdLines();
  void UpdateBarColour();
  bool IsOutputCondition(float value) const;
  // Writes the output mode, audio feedback and mute into the row (mute
  // stays off while there is no audio feedback).
  void SaveOutputSettings();

  // Commands of the context menu; false for a command the bar does not
  // handle.
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kAutoScale = 8060,
    kCentre = 8061, kDoubleScale = 8062, kHalveScale = 8063, kHide = 8066, kMute = 8589, kOutputAbove = 8102,
    kOutputBelow = 8103, kOutputThird = 33263, kSettings = 8081, kSelectItem = 8083, kEditSound = 8043, kDesignEditSound = 6006,
  };
  bool OnBarCommand(int command);
  // The context menu (resource 8057), its items named, greyed and checked
  // for the bar's state; the caller owns the returned popup's menu.
  HMENU BuildContextMenu(CMenu& menu);
  // Right click, or a keyboard request at (-1, -1): the chosen command
  // arrives as WM_COMMAND.
  void OnContextMenu(CPoint point);
  // Command 8081: the threshold settings with a fixed threshold, else the
  // damping settings; what the user accepts is written into the row.
  void EditSettings();
  // Command 8083: another element of the array channel; kept in memory.
  void SelectArrayItem();

  // Threshold dragging with the mouse on the chart (client pixels of the
  // chart).
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;
  bool m_dragging1 = false;
  bool m_dragging2 = false;

  // Row values.
  int m_channel = 0;
  CString m_channelDescription;
  double m_scaleMinimum = 0.0;
  double m_scaleMaximum = 100.0;
  bool m_thresholdOn = false;
  int m_outputMode = 1;
  int m_colorMode = 0;
  InhibitInput m_inhibit{*this};
  bool m_twoPolarity = false;
  bool m_horizontal = false;
  bool m_showScale = true;
  bool m_autoScaling = false;
  bool m_invert = false;
  int m_algorithm = 0;
  int m_arrayItem = -1;
  bool m_showName = false;
  int m_threeZones = 0;
  COLORREF m_color = 0;
  COLORREF m_colorAbove = 0;
  COLORREF m_color2 = 0;
  int m_secondZone = -1;
  int m_thresholdChannel = 0;
  int m_thresholdAlgorithm = 0;
  CString m_thresholdDescription;
  bool m_largeFont = false;

  // Derived state.
  unsigned m_range = 1000000;  // the scale range in units of 0.0001
  bool m_mayDouble = true;
  bool m_mayHalve = true;
  bool m_itemSelectable = false;
  int m_effectiveAlgorithm = 0;
  int m_itemsPerSample = 0;
  COLORREF m_barColor = 0;
  int m_lastZone = -1;
  double m_drawnThreshold1 = 0.0;
  double m_drawnThreshold2 = 0.0;
  bool m_thresholdsMoved = false;
  bool m_hasValidSample = false;
  // The block's values, their room kept from block to block.
  std::vector<float> m_blockValues;
  std::uint8_t m_colorState = 0;

  CChart2D m_chart;
  // The name above the chart, on the bar's background.
  CTextControl m_label;

 protected:
  // What the screen designer's half of the class reuses.
  int LoadRow(int controlId);
  // The whole row, from the members: what LoadRow reads but the reference
  // channel of a threshold from a signal, which has its own row.
  void WriteRow(CRecBargraph& row) const;
  // Colours, layout, scale, bar colour and caption from the members: after
  // a load, and after the designer made or set up the bar.
  void ApplyLook();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnThresholdBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void CheckThresholdMoved();
  void AutoScaleToValue();
  void SetBarValue(double value);
  int ZoneOf(double value) const;
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }
};
