// What the animation instruments share (the video or HTML5 animation and
// the palette animation): one input of the session (a channel, a counter
// instrument's count, or the on/off output of another instrument or of a
// channel) drives an animation, beside a scale that shows the input with
// one or two draggable thresholds. The input decides an output state
// against the thresholds, may be inhibited, colours the scale's signal and
// ranges the scale; how a value moves the animation is the subclass's.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/CQZScalora.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "instruments/KeyForwardingControl.h"

class CAnimationSettings;
class CMenu;

class CValueAnimation : public CInstrument {
 public:
  static constexpr int kNameId = 1415;

  enum Mode : std::uint8_t { kThresholdDependent, kThresholdIndependent, kEqualToSignal, kScaleIndependent };
  enum InputKind : std::uint8_t { kChannelInput, kCounterInput, kBooleanOutput, kBooleanChannel };
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kSettings = 8081,
    kDesignSettings = 6002, kEditSound = 8043, kDesignEditSound = 6006, kOutputAbove = 8102, kOutputBelow = 8103,
    kAutoScale = 8060, kHide = 8066, kMute = 8589, kCentre = 8061, kDoubleScale = 8062, kHalveScale = 8063,
    kSelectItem = 8083,
  };

  // The scale's second threshold mark takes its own instrument's colour.
  CValueAnimation(CScreen* host, UINT templateId, int scaleId, COLORREF secondThumbColor);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  void ResetMedia() override { ResetDisplay(); }
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool UsesFrameMapping() override { return m_mode == kEqualToSignal || (m_mode == kThresholdIndependent && !m_toSpeed); }
  int GetFrameForValue() override { return MapToPosition(m_displayedValue, LastPosition()); }
  bool HasThreshold() override { return HasFixedThreshold() && m_fromCounter < kBooleanOutput; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool HasSecondThreshold() override { return m_dualThreshold; }
  int GetFeedbackColor() override { return static_cast<int>(m_colorOn ? m_colorFeedback : m_color); }
  bool RegisterMediaFiles() override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_thresholdsChanged; }
  // Taken from the mode, so a scale-independent animation keeps its
  // threshold sounds after its settings are edited just as after a load.
  bool HasFixedThreshold() override { return m_mode == kThresholdDependent || m_mode == kScaleIndependent; }
  int GetChannelNumber() override { return m_channel; }
  bool IsInhibited() override;

  // One value of the input, and how it drives the animation.
  void OnValue(float value);
  void ShowValue(float value);
  bool IsOutputOn(float value) const;
  void OnChannelBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void OnBooleanSource();
  // The scale's Changed event: a threshold mark was dragged.
  void OnScaleChanged(LONG thumb);

  // Position `value` of the scale among positions 0 to `last`: 0 at or
  // below the minimum and on a scale without a span, `last` at or above
  // the maximum.
  int MapToPosition(float value, int last) const;
  // Thresholds kept as steps of the scale (mode 3) and back.
  double StepToValue(int step) const;
  int ValueToStep(double value) const;

  HMENU BuildContextMenu(CMenu& menu);
  bool OnCommand(int command);
  void LayoutChildren();
  // Shows or hides the scale and gives it the range and thresholds.
  void ApplyScaleSettings();
  void UpdateCaption();
  void UpdateScaleSteps();

  // The instrument's row is in the file (it was loaded from it, or stored
  // since): a store edits it rather than adding one.
  bool m_rowStored = false;
  // Row values.
  std::uint8_t m_fromCounter = kChannelInput;
  int m_channel = 0;
  CString m_channelDescription;
  std::uint8_t m_mode = kThresholdIndependent;
  double m_minimum = 0.0;
  double m_maximum = 100.0;
  int m_thresholdStep = 0;
  int m_threshold2Step = 0;
  CString m_fileName;
  bool m_stretch = false;
  bool m_toSpeed = false;
  bool m_direction = false;
  bool m_cycle = false;
  int m_startPosition = 0;
  bool m_playBothWays = false;  // mode 0: backwards while the output is off
  bool m_outputAbove = true;
  bool m_twoPolarity = false;
  bool m_autoScaling = false;
  int m_inhibitId = 0;
  bool m_inhibitByChannel = false;
  CString m_inhibitBy;
  bool m_resetOnInhibit = false;
  COLORREF m_color = 0;
  COLORREF m_colorFeedback = 0;
  std::uint8_t m_colorChange = 0;
  bool m_showScale = false;
  bool m_showName = false;
  int m_algorithm = 0;
  int m_arrayItem = -1;
  int m_itemStride = 0;
  int m_effectiveAlgorithm = 0;
  bool m_arrayItemMode = false;

  // Derived state.
  unsigned m_steps = 1000000;
  bool m_mayDouble = true;
  bool m_mayHalve = true;
  bool m_colorOn = false;
  bool m_inhibitOn = false;
  bool m_validSampleReceived = false;
  // The block's values, their room kept from block to block.
  std::vector<float> m_blockValues;
  double m_lastThreshold1 = 0.0;
  double m_lastThreshold2 = 0.0;
  bool m_thresholdsChanged = false;
  float m_lastValidSample = 0.0f;
  bool m_hadShownValue = false;  // m_lastValidSample holds a shown value
  CInstrument* m_counterSource = nullptr;
  CInstrument* m_inhibitor = nullptr;

  KeyForwardingControl<CQZScalora> m_scale;
  CTextControl m_nameText;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Reviewing() const;
  void UpdateSignalColor();
  // The first part of a load, before the window exists: the source's
  // channel and the inhibiting input checked with the screen; kLoaded or
  // the load's result.
  int CheckSources();
  // The rest, once the row is read: scale, crossings and damping.
  void FinishLoad(float dampingPeriod);
  // The settings dialog; true when its settings were taken and shown (a
  // new file the player refuses takes nothing).
  bool EditSettings();
  // A file the content folder lacks: the running program names it in an
  // error box; on the designer's canvas it is no error, the instrument
  // stays empty until another file is chosen in its settings.
  void ReportMissingFile() const;

  // The animation's side.
  virtual void ApplyValue(float value) = 0;
  virtual void ShowStartPosition() = 0;
  virtual void PauseAnimation() = 0;
  virtual void ResumeAnimation() = 0;
  virtual void StopAnimation() = 0;
  virtual void PlaceAnimation(int left, int top, int width, int height) = 0;
  virtual CWnd* AnimationWindow() = 0;
  // The last position of the animation, and the steps in which mode 3
  // keeps its thresholds.
  virtual int LastPosition() const = 0;
  virtual int ThresholdSteps() const = 0;
  // A sound of the animation's own that the mute switch also silences.
  virtual bool HasOwnSound() const { return false; }
  virtual void ApplySoundSwitch() {}
  virtual void StoreFeedbackFlags() = 0;
  // Items the subclass adds to the context menu.
  virtual void ExtendMenu(CMenu&) {}
  // The settings dialog: what the subclass adds to it and takes from it
  // (before the thresholds, which may be kept in its steps), the new
  // settings applied (false when the new file cannot be shown, and nothing
  // is stored), and every column written.
  virtual void FillSettings(CAnimationSettings& dialog) = 0;
  virtual void TakeSettings(const CAnimationSettings& dialog) = 0;
  virtual bool ApplyNewSettings() = 0;
  virtual void StoreSettings() = 0;

 private:
  static void ChannelDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void CounterDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void BooleanDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void InhibitDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void AutoScaleToValue();
  void CheckThresholdsChanged();
  void OnContextMenu(CPoint point);
  void Rescale(int command);
  void ShowConnection();
  void ForgetValue();
  // Inhibited: the animation halts (and returns to its start position).
  void HaltAnimation();

  int m_scaleId;
  COLORREF m_secondThumbColor;
};
