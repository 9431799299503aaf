// How the audio CD kind of sound feedback sounds: the volume per condition,
// the speakers, how the volume follows the signal, a pause between
// repetitions and an optional volume ramp around the threshold. It only
// edits values; the caller fills the public members and reads them back
// after OK. The sound file chooser builds on the same options.
#pragma once

#include <cstdint>
#include <vector>

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "win32/DialogTemplate.h"

class CCDSettings : public CDialog {
 public:
  enum { IDD = 7056 };
  enum : int {
    kFeedbackGroupId = 8364,
    kVolumeAboveId = 8365,
    kVolumeAboveLabelId = 8366,
    kVolumeBelowId = 8367,
    kVolumeBelowLabelId = 8368,
    kSteadyId = 8369,
    kProportionalId = 8370,
    kReverseId = 8371,
    kLoopId = 8372,
    kLoopIntervalId = 8373,
    kLoopIntervalLabelId = 8374,
    kLeftId = 8501,
    kRightId = 8502,
    kBothId = 8503,
    kSpeakersGroupId = 8504,
    kLeftBelowId = 8505,
    kRightBelowId = 8506,
    kBothBelowId = 8507,
    kSpeakersBelowGroupId = 8508,
    kBelowConditionGroupId = 8509,
    kAboveConditionGroupId = 8510,
    kScaleGroupId = 8511,
    kScaleEnableId = 8512,
    kRangeId = 8513,
    kVolumeAtThresholdId = 8514,
    kVolumeAtRangeId = 8515,
    kRangeLabelId = 8516,
    kVolumeAtThresholdLabelId = 8517,
    kVolumeAtRangeLabelId = 8518,
    kLoopGroupId = 8519,
  };

  explicit CCDSettings(CWnd* pParent = nullptr);

  // The option items of the template (all but OK and Cancel), moved down
  // by `top` dialog units.
  static std::vector<win32::DialogItemTemplate> OptionItems(short top);

  int LoopEnabled = 0;
  int ScaleIndependentEnabled = 0;
  double LoopInterval = 1.0;
  double RangeFromThreshold = 10.0;
  int BooleanInput = 0;
  uint8_t VolumeDependent = 0;
  int VolumeAbove = 0;
  int VolumeAtRange = 90;
  int VolumeBelow = 0;
  int VolumeAtThreshold = 10;
  int DualThreshold = 0;
  uint8_t PacerInput = 0;
  uint8_t ShowScaleIndependent = 0;
  CButton LoopCheck;
  CButton ScaleIndependentCheck;
  CNumEdit LoopIntervalEdit;
  CNumEdit RangeEdit;
  CNumEdit VolumeAboveEdit;
  CNumEdit VolumeBelowEdit;
  CNumEdit VolumeAtRangeEdit;
  CNumEdit VolumeAtThresholdEdit;
  int FeedbackMode = 0;   // 0 steady, 1 proportional, 2 reverse proportional
  int Speakers = 2;       // 0 left, 1 right, 2 both
  int SpeakersBelow = 2;  // the second condition's, in the volume-dependent mode

 protected:
  // The sound file chooser lays its files out around the same options.
  CCDSettings(UINT templateId, CWnd* pParent) : CDialog(templateId, pParent) {}
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnLoop();
  afx_msg void OnScaleIndependent();
  afx_msg void OnFeedbackMode();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  void SetTexts();
  void LayOutVolumeDependent();
  void ShowLoop();
  void ShowScaleIndependentValues();
  bool ValidateLoop();
  bool ValidateRamp();
  bool ValidateVolumePair(CNumEdit& first, int& firstValue, CNumEdit& second, int& secondValue);
  DECLARE_MESSAGE_MAP()
};
