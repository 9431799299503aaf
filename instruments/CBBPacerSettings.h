// The settings of a binaural-beat pacer in phase mode: the base frequency,
// a programme of three phases (a ramp from the start beat to the target, a
// plateau at the target, a ramp to the end beat) in whole minutes, the
// fade-out at the end and the look of the track and guide, with a preview
// chart of the programme. Three buttons preview the start, target and end
// beats. On OK the values go straight into the owning pacer.
#pragma once

#include <array>
#include <cstdint>

#include "charts/CChart2D.h"
#include "datafiles/CNumEdit.h"
#include "instruments/BinauralPreview.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CBBPacerInstrument;

class CBBPacerSettings : public CDialog {
 public:
  enum { IDD = 7065 };
  enum : int {
    kInstrumentId = 8485,
    kChannelId = 8395,
    kShowValuesId = 8462,
    kLowerVolumeId = 8560,
    kGuideSizeSpinId = 8446,
    kLineWidthSpinId = 8441,
    kPhase1SpinId = 8548,
    kPhase2SpinId = 8549,
    kPhase3SpinId = 8550,
    kPhase1MinutesId = 8551,
    kPhase2MinutesId = 8552,
    kPhase3MinutesId = 8553,
    kBaseId = 8390,
    kStartId = 8554,
    kTargetId = 8555,
    kEndId = 8556,
    kFadeSecondsId = 8562,
    kSwatchId = 8444,
    kGuideColorId = 8443,
    kPreviewChartId = 8460,
    kPlay1Id = 8566,
    kPlay2Id = 8567,
    kPlay3Id = 8568,
    kFrequencyGroupId = 8563,
    kBeatGroupId = 8564,
    kStartLabelId = 8557,
    kTargetLabelId = 8558,
    kEndLabelId = 8559,
    kAppearanceGroupId = 8565,
    kSecondsLabelId = 8561,
    kBaseLabelId = 8391,
    kLineWidthLabelId = 8442,
    kGuideSizeLabelId = 8447,
    kTotalLabelId = 8172,
    kTotalId = 8173,
    kDurationGroupId = 8311,
    kPhase1LabelId = 8545,
    kPhase2LabelId = 8546,
    kPhase3LabelId = 8547,
    // The numbers the two look spins show.
    kLineWidthId = 8440,
    kGuideSizeId = 8445,
  };
  static constexpr int kLowestMinutes = 1;
  static constexpr int kHighestMinutes = 45;

  explicit CBBPacerSettings(CBBPacerInstrument* owner);

  CBBPacerInstrument* Owner;
  CSpinButtonCtrl GuideSizeSpin;
  CSpinButtonCtrl LineWidthSpin;
  std::array<CSpinButtonCtrl, 3> PhaseSpins;
  CNumEdit BaseEdit;
  CNumEdit StartEdit;
  CNumEdit TargetEdit;
  CNumEdit EndEdit;
  CNumEdit FadeEdit;
  CChart2D Chart;
  double BaseFrequency;
  double StartBeat = 0.0;
  double TargetBeat = 0.0;
  double EndBeat = 0.0;
  std::array<std::int32_t, 3> PhaseMinutes{kLowestMinutes, kLowestMinutes, kLowestMinutes};
  std::int32_t LowerVolumeSeconds = 0;
  CString PlayText;
  CString StopText;
  int PlayingButton = 0;  // 0 none, 1 start, 2 target, 3 end
  BinauralPreview Preview;
  COLORREF GuideColor = 0;
  CBrush SwatchBrush;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void InitSpins();
  void InitPreviewChart();
  void UpdatePreview();
  void StepPhase(int phase, int delta);
  void OnLowerVolumeCheck();
  void OnPlayStop(int button);
  void StopPreview();
  bool ValidateInput();
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
};
