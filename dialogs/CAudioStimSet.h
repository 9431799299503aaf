// One audio stimulus of an evoked-potential protocol: clicks, a continuous
// tone or tone bursts, with the tone frequency, the duration and the
// repetition frequency, which the user may play once through the stimulus
// control before accepting. Playing asks for the audio-video synchronisation
// sensor's sound device; the answer to go on without it outlives the dialog
// through the caller.
#pragma once

#include "datafiles/CNumEdit.h"
#include "dialogs/CQZStimulux.h"
#include "mfc/CDialog.h"

class CAudioStimSet : public CDialog {
 public:
  enum { IDD = 7044 };
  enum : int {
    kStop = 8249, kPlay = 8187, kDuration = 8173, kRepetition = 8175, kTone = 8186, kHiddenList = 8189,
    kKindGroup = 8250, kWave = 8181, kClicks = 8182, kContinuous = 8183, kBursts = 8184, kToneLabel = 8185,
    kDurationLabel = 8172, kRepetitionLabel = 8174, kOwnControl = 8191,
  };
  enum Kind : int { kWaveFile = 0, kClickKind = 1, kContinuousTone = 2, kToneBursts = 3 };
  static constexpr double kFrequencyLimit = 10000.0;
  static constexpr DWORD kHelpContext = 208;

  explicit CAudioStimSet(CWnd* parent);
  ~CAudioStimSet() override;

  CQZStimulux* StimulusControl = nullptr;
  int StimType = kClickKind;
  CString WaveFile;
  float ToneFrequency = 0.0f;
  float Duration = 0.0f;
  float RepetitionFrequency = 0.0f;
  float DurationLimit = 0.0f;
  bool SyncDevicePresent = false;
  bool UseDefaultDevice = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnKind(UINT id);
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowKind();
  void ReadValues();
  // The values the kind does not use count as 0.
  void DropUnusedValues();
  // The first value out of range is told and focused; false then.
  bool Validate();
  bool Refuse(int edit, int text, double limit);
  // Asks for the synchronisation sensor until it is found or the user
  // goes on without it; false when the user cancelled.
  bool FindSyncDevice(bool& asked);
  void StopStimulus();
  void ReleaseOwnControl();

  CNumEdit m_duration, m_repetition, m_tone;
  CQZStimulux* m_ownControl = nullptr;
};
