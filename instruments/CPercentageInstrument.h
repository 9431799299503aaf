// The percentage instrument (type 24): the current value of one channel as
// a bar with a threshold line, and beside it the percentage of a sliding
// window of the channel's samples (its last 30 or 60 s) that lie on the
// output side of the threshold. In threshold-calculation mode it also
// searches, among 2N + 1 levels spaced around the threshold, the one whose
// percentage comes nearest to a target, and may move the threshold there
// by itself every period.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "charts/ChartListener.h"
#include "instruments/CChartInstrument.h"
#include "instruments/InhibitInput.h"
#include "instruments/CTextControl.h"
#include "mfc/CFont.h"

class CRecPercentage;

class CPercentageInstrument : public CChartInstrument, private charts::ChartListener {
 public:
  static constexpr UINT kTemplateId = 7021;
  static constexpr int kChartId = 8001;
  static constexpr int kPercentTextId = 8047;
  static constexpr int kLevelTextId = 8048;
  static constexpr int kType = 24;
  static constexpr int kMaxLevels = 5;
  static constexpr COLORREF kThresholdColor = RGB(255, 128, 0);

  explicit CPercentageInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void StartDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override { ResetDisplay(); }
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  bool HasThreshold() override { return true; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  int GetFeedbackColor() override { return static_cast<int>(m_colorState ? m_colorAbove : m_color); }
  void GetThresholdBlock(ThresholdInfo& info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_thresholdMoved; }
  bool HasFixedThreshold() override { return true; }
  int GetChannelNumber() override { return m_channel; }
  bool IsInhibited() override;

  // One block of the value input (samples of the channel, or frames of an
  // array channel of which one item is taken).
  void ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void ShowValue(float value);
  bool IsOutputOn(float value) const;
  // The window's samples on the output side of a level, in per cent of the
  // window's capacity.
  float PercentOnOutputSide(double level) const;
  void AppendToWindow(const float* values, int count, const ConsumerBlockInfo& info);
  void ComputeThresholdLevel();
  void ApplyScaleRange();
  void AutoScale();
  void DrawThresholdLine();
  void LayoutControls();
  void SaveFeedbackFlags();
  void SaveCalculationType();

  // Context menu and commands.
  enum Command : int {
    kJump = 8050, kAutomatic = 8051, kManual = 8052, kCalculationSettings = 8078, kDamping = 8081,
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kEditSound = 8043,
    kDesignEditSound = 6006, kOutputAbove = 8102, kOutputBelow = 8103, kAutoScale = 8060, kHide = 8066,
    kMute = 8589, kCentre = 8061, kDoubleScale = 8062, kHalveScale = 8063, kSelectItem = 8083,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  bool OnCommand(int command) override;
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;
  void DragThresholdTo(int x, int y);

  // Row values.
  int m_channel = 0;
  CString m_channelDescription;
  double m_maximum = 100.0;
  double m_minimum = 0.0;
  double m_movePeriod = 10.0;
  double m_targetValue = 0.0;
  double m_deltaThreshold = 0.0;
  double m_slidingWindow = 30.0;
  bool m_outputAbove = true;
  std::uint8_t m_colorChange = 0;
  InhibitInput m_inhibit{*this};
  bool m_twoPolarity = false;
  bool m_showScale = true;
  bool m_autoScaling = false;
  std::int16_t m_calculationType = 0;
  std::int16_t m_originalCalculationType = 0;
  std::int16_t m_numberOfLevels = 1;
  std::int16_t m_thresholdMovement = 0;
  bool m_horizontal = false;
  bool m_invert = false;
  int m_align = 2;
  COLORREF m_color = 0;
  COLORREF m_colorAbove;
  bool m_largeFont = false;

  // Scale range.
  unsigned m_steps = 1000000;  // the span in units of 0.0001
  bool m_rangeChanged = false;
  bool m_mayDouble = true;
  bool m_mayHalve = true;

  // Array channels.
  bool m_arrayItemMode = false;
  int m_algorithm = 0;
  int m_arrayItem = -1;
  int m_itemStride = 0;
  int m_effectiveAlgorithm = 0;

  // Display state.
  double m_lastThreshold = 0.0;
  bool m_thresholdMoved = false;
  bool m_validSampleReceived = false;
  // The block's values, their room kept from block to block.
  std::vector<float> m_blockValues;
  bool m_colorState = false;
  bool m_dragging = false;
  float m_lastShown = 0.0f;

  // The sliding window and the level search.
  std::vector<float> m_window;
  int m_writePosition = 0;
  bool m_windowFull = false;
  double m_secondsSinceMove = 0.0;
  std::array<float, 2 * kMaxLevels + 1> m_levelTable{};
  float m_computedLevel = 0.0f;
  bool m_levelComputed = false;
  double m_initialThreshold = 0.0;

  CTextControl m_percentText;
  CTextControl m_levelText;

 protected:
  // What the screen designer's half of the class reuses.
  int LoadRow(int controlId);
  // The whole row, from the members: what LoadRow reads.
  void WriteRow(CRecPercentage& row) const;
  void ApplyLook();
  void OnChartSized() override { LayoutControls(); }
  // Its chart keeps presses to itself, as the template made it.
  bool ChartTellsOfPresses() const override { return false; }
  // The texts are painted in the colours the instrument gave them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateBarColor();
  void DetectThresholdChange();
  void SetThresholdPoints();
  void SetBarValue(double value);
  void ShowLevelText();
  // The level the Jump command and the automatic movement go to.
  double JumpLevel() const { return m_levelComputed ? m_computedLevel : m_threshold1; }
  void SetCalculationType(std::int16_t type);
  void EditCalculationSettings();
  void EditDamping();
  void EditSound();
  void SelectArrayItem();
  void Rescale(int command);
  bool ReviewMode() const;

  CFont m_font;
};
