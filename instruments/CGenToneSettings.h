// The generated-tone settings of an instrument's sound feedback: waveform,
// how the pitch follows the value (constant, proportional, inversely
// proportional, or independent of the scale around the threshold) and the
// speakers. Play previews the tone on a sound system of the dialog's own;
// a pitch that follows the value is previewed as a three-second sweep.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "instruments/PreviewSoundSystem.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CGenToneSettings : public CDialog {
 public:
  enum { IDD = 7063 };
  enum : int {
    kTonesLabelId = 8358,
    kTonesId = 8359,
    kFeedbackGroupId = 8364,
    kConstantId = 8369,
    kProportionalId = 8370,
    kReverseId = 8371,
    kSpeakersGroupId = 8386,
    kLeftId = 8387,
    kRightId = 8388,
    kBothId = 8389,
    kFrequencyGroupId = 8537,
    kMinimumId = 8538,
    kMaximumId = 8539,
    kMaximumLabelId = 8540,
    kMinimumLabelId = 8541,
    kScaleGroupId = 8511,
    kScaleEnableId = 8512,
    kRangeId = 8513,
    kRangeLabelId = 8516,
    kFrequencyAtRangeId = 8542,
    kFrequencyAtRangeLabelId = 8536,
    kFrequencyAtThresholdId = 8543,
    kFrequencyAtThresholdLabelId = 8544,
    kPlayId = 8187,
  };
  // The sweep's interval: a sixteenth of a second, in whole milliseconds.
  static constexpr UINT kSweepInterval = 1000 / 16;

  explicit CGenToneSettings(CWnd* pParent = nullptr);
  ~CGenToneSettings() override;

  uint8_t Waveform = 0;  // the oscillator's wave type
  int Speakers = 2;      // 0 left, 1 right, 2 both
  int FeedbackMode = 0;  // 0 constant, 1 proportional, 2 inversely proportional
  double MinFrequency = 300.0;
  double MaxFrequency = 400.0;
  int ScaleIndependent = 0;
  double RangeFromThreshold = 10.0;
  double FrequencyAtRange = 300.0;
  double FrequencyAtThreshold = 400.0;
  int HideModeA = 0;
  int HideModeB = 0;
  int ShowScaleIndependent = 0;

  FMOD::DSP* Oscillator = nullptr;
  FMOD::Channel* Channel = nullptr;
  // Made at the first preview; released with the dialog.
  PreviewSoundSystem SoundSystem{{&Oscillator}, {&Channel}};
  uint8_t Playing = 0;
  CString PlayText;
  CString StopText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnFeedbackMode();
  afx_msg void OnScaleIndependent();
  afx_msg void PlayTonePreview();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void FillToneList();
  void ShowModeItems();
  bool ValidateToneSettings();
  bool ValidateScaleIndependent();
  bool ValidateMinMax();
  bool StartTone(float frequency);
  void StartSweep(float start, float end);
  void StopTonePreview();

  CListBox m_tones;
  CNumEdit m_minimum;
  CNumEdit m_maximum;
  CNumEdit m_range;
  CNumEdit m_frequencyAtRange;
  CNumEdit m_frequencyAtThreshold;
  // The sweep under way: the frequency playing, the step per interval, where
  // it ends, and the intervals a sweep without a step still sounds.
  float m_sweepFrequency = 0.0f;
  float m_sweepStep = 0.0f;
  float m_sweepEnd = 0.0f;
  int m_holdIntervalsLeft = 0;
  bool m_sweeping = false;
};
