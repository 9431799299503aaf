// The scale instrument (type 17): the current value of one channel as a
// signal bar on the scale control, with up to two thresholds the user can
// drag on the scale as thumbs, an output state that colours the bar and
// drives the audio feedback, manual and automatic ranging, damping, an
// optional inhibiting input and review display. The growing shape builds
// on it: what it shows on the scale control goes through the Show and
// Push operations, which the shape extends to its own control.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/CQZScalora.h"
#include "instruments/CInstrument.h"
#include "instruments/InhibitInput.h"
#include "instruments/CTextControl.h"
#include "instruments/KeyForwardingControl.h"
#include "mfc/CMenu.h"

class CRecScale;

class CScaleInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7015;
  static constexpr int kTitleId = 1412;
  static constexpr int kScaleId = 8411;
  static constexpr int kType = 17;
  static constexpr COLORREF kThumbColor = 0x0080FF;
  static constexpr COLORREF kThumb2Color = 0x40D5FF;

  explicit CScaleInstrument(CScreen* host);
  // A subclass's window: its template and the ids of its scale control and
  // its name label.
  CScaleInstrument(CScreen* host, UINT templateId, int scaleId, int titleId);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  double GetLagDistance() override { return (m_maximum - m_minimum) * m_lagValue / 100.0; }
  void ResetDisplay() override;
  void RefreshFromSettings() override { ResetDisplay(); }
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  bool HasThreshold() override { return m_thresholdOn; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool HasSecondThreshold() override { return m_dualThreshold; }
  int GetFeedbackColor() override { return static_cast<int>(m_colorState ? m_colorAbove : m_color); }
  void GetThresholdBlock(ThresholdInfo& info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_thresholdsMoved; }
  bool HasFixedThreshold() override { return m_thresholdOn; }
  int GetChannelNumber() override { return m_channel; }
  bool IsInhibited() override;
  void StartDisplay() override;

  void ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void ShowValue(float value);
  bool IsOutputOn(float value) const;
  void UpdateThresholdDisplay();
  void EnableThresholdThumbs();
  void UpdateScaleSteps();
  void AutoScale();
  virtual void SaveFeedbackFlags();
  // The Changed event of the scale: a thumb was dragged.
  void OnChangedScale(LONG thumb);

  // What the controls show: the value, the range, the thresholds' marks
  // and values, the colour of the value.
  virtual void PushValue(float value);
  virtual void PushRange();
  virtual void PushThresholdMarks(bool first, bool second);
  virtual void PushThresholds();
  virtual void PushValueColor(COLORREF color);

  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kSettings = 8081,
    kEditSound = 8043, kDesignEditSound = 6006, kOutputAbove = 8102, kOutputBelow = 8103, kAutoScale = 8060,
    kHide = 8066, kMute = 8589, kCentre = 8061, kDoubleScale = 8062, kHalveScale = 8063, kSelectItem = 8083,
  };
  HMENU BuildContextMenu(CMenu& menu);
  bool OnCommand(int command);

  // Row values.
  int m_channel = 0;
  CString m_channelDescription;
  double m_maximum = 100.0;
  double m_minimum = 0.0;
  bool m_thresholdOn = false;
  bool m_outputAbove = true;
  std::uint8_t m_colorChange = 0;
  InhibitInput m_inhibit{*this};
  bool m_twoPolarity = false;
  bool m_autoScaling = false;
  bool m_horizontal = false;
  bool m_showTitle = false;
  COLORREF m_color = 0;
  COLORREF m_colorAbove = 0;

  // Derived state.
  unsigned m_steps = 1000000;  // the span in units of 0.0001
  bool m_rangeChanged = false;
  bool m_mayDouble = true;
  bool m_mayHalve = true;
  bool m_arrayItemMode = false;
  int m_algorithm = 0;
  int m_arrayItem = -1;
  int m_itemStride = 0;
  int m_effectiveAlgorithm = 0;
  double m_lastThreshold1 = 0.0;
  double m_lastThreshold2 = 0.0;
  bool m_thresholdsMoved = false;
  bool m_validSampleReceived = false;
  // The block's values, their room kept from block to block.
  std::vector<float> m_blockValues;
  bool m_colorState = false;
  float m_lastShown = 0.0f;

  // The scale control; outside review it passes keys to the instrument.
  KeyForwardingControl<CQZScalora> m_scale;
  CTextControl m_title;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Reads the instrument's row and creates the window; a LoadResult.
  virtual int LoadRow(int controlId);
  // The whole row, from the members: what LoadRow reads.
  void WriteRow(CRecScale& row) const;
  // The controls set up from the loaded row.
  virtual void ApplyLoadedSettings();
  virtual void Layout();
  // What the threshold or damping settings changed, into the row.
  virtual void SaveSettings();
  // The control at whose top-left corner a menu asked for from the keyboard
  // opens.
  virtual CWnd& MenuAnchor() { return m_scale; }
  bool Reviewing() const;
  void ApplyRange();
  void UpdateSignalColor();
  DECLARE_EVENTSINK_MAP()

 private:
  void DetectThresholdChange();
  void OnContextMenu(CPoint point);
  void EditSettings();
  void SelectArrayItem();
  void Rescale(int command);
  int m_scaleId = kScaleId;
  int m_titleId = kTitleId;
};
