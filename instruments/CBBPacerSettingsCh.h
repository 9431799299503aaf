// The settings of a binaural-beat pacer in channel mode: base frequency,
// target beat, minutes to change the beat by 1 Hz and the interval of the
// pulls toward the channel value. A preview plays the base and the target
// beat. On OK the values go straight into the owning pacer.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "instruments/BinauralPreview.h"
#include "mfc/CDialog.h"

class CBBPacerInstrument;

class CBBPacerSettingsCh : public CDialog {
 public:
  enum { IDD = 7066 };
  enum : int {
    kInstrumentId = 8485,
    kChannelId = 8395,
    kPlayId = 8566,
    kFrequencyGroupId = 8563,
    kBeatGroupId = 8564,
    kTargetLabelId = 8558,
    kSecondsLabelId = 8561,
    kBaseLabelId = 8391,
    kDurationGroupId = 8311,
    kStartNoteId = 8557,
    kSpeedLabelId = 8545,
    kSyncLabelId = 8546,
    kBaseId = 8390,
    kTargetId = 8555,
    kSpeedId = 8551,
    kSyncId = 8552,
  };

  CBBPacerSettingsCh(CBBPacerInstrument* owner, bool showChannel);

  CBBPacerInstrument* Owner;
  bool ShowChannel;
  CNumEdit BaseEdit;
  CNumEdit TargetEdit;
  CNumEdit SpeedEdit;
  CNumEdit SyncEdit;
  double BaseFrequency;
  double TargetBeat;
  double MinutesPerHz;
  std::int32_t SyncSeconds;
  CString PlayText;
  CString StopText;
  BinauralPreview Preview;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPlayStop();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  bool ValidateInput();
  void StopPreview();
};
