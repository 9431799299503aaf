// The binaural-beat settings of an instrument's sound feedback: which ear or
// ears get a tone, the base frequency, the beat added for the right ear and
// how the volume follows the signal. The caller fills the public members,
// runs the dialog and reads them back after OK. A preview plays the two
// tones on a sound system of the dialog's own.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "instruments/PreviewSoundSystem.h"
#include "mfc/CDialog.h"

class CBinauralBeatSettings : public CDialog {
 public:
  enum { IDD = 7057 };
  enum : int {
    kFeedbackGroupId = 8364,
    kVolumeAboveId = 8365,
    kVolumeAboveLabelId = 8366,
    kVolumeBelowId = 8367,
    kVolumeBelowLabelId = 8368,
    kSteadyId = 8369,
    kProportionalId = 8370,
    kReverseId = 8371,
    kSpeakersGroupId = 8386,
    kLeftId = 8387,
    kRightId = 8388,
    kBothId = 8389,
    kBaseId = 8390,
    kBaseLabelId = 8391,
    kBeatId = 8392,
    kBeatLabelId = 8393,
    kPlayId = 8491,
  };

  explicit CBinauralBeatSettings(CWnd* pParent = nullptr);
  ~CBinauralBeatSettings() override;

  FMOD::DSP* BaseOscillator = nullptr;
  FMOD::DSP* BeatOscillator = nullptr;
  FMOD::Channel* BaseChannel = nullptr;
  FMOD::Channel* BeatChannel = nullptr;
  // Made at the first preview; released with the dialog.
  PreviewSoundSystem SoundSystem{{&BaseOscillator, &BeatOscillator}, {&BaseChannel, &BeatChannel}};
  CNumEdit BeatEdit;
  CNumEdit BaseEdit;
  CNumEdit VolumeBelowEdit;
  CNumEdit VolumeAboveEdit;
  int Speakers = 0;      // 0 left, 1 right, 2 both
  int FeedbackMode = 0;  // 0 steady, 1 proportional, 2 reverse proportional
  uint8_t VolumeDependent = 0;
  int VolumeAbove = 0;
  int VolumeBelow = 0;
  int DualThreshold = 0;
  int BooleanInput = 0;
  uint8_t HideFeedbackMode = 0;
  uint8_t PacerInput = 0;
  double BaseFrequency = 0.0;
  double BeatFrequency = 0.0;
  uint8_t Playing = 0;
  CString PlayText;
  CString StopText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSpeakers();
  afx_msg void OnFeedbackMode();
  afx_msg void OnPlay();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void LayOutVolumeDependent();
  void ShowBeatEdit();
  void ReadControls();
  bool ValidateSettings();
  void StartPreview();
  void StopPreview();
};
