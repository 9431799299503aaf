// The breathing pacer's settings: target rate, the breath cycle (inhale,
// the two holds and the exhale that is left), stable or stepping breathing,
// the channel's damping, line width and marker size, with a preview of the
// cycle. Durations are stepped in tenths of a second or, with the program's
// pacer units set to percentages, of a percent of the cycle. OK writes into
// the pacer.
#pragma once

#include "charts/CChart2D.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CPacerInstrument;

class CPacerSettings : public CDialog {
 public:
  enum { IDD = 7058 };
  enum : int {
    kChannelNoteId = 8395, kInstrumentId = 8485, kNameLabelId = 8332, kNameId = 8333,
    kTargetLabelId = 8437, kTargetId = 8438, kTargetSpinId = 8439,
    kLineWidthId = 8440, kLineWidthSpinId = 8441, kLineWidthLabelId = 8442,
    kMarkerSizeId = 8445, kMarkerSizeSpinId = 8446, kMarkerSizeLabelId = 8447,
    kCycleLabelId = 8172, kCycleId = 8173, kCycleGroupId = 8448,
    kHoldInLabelId = 8449, kHoldInId = 8450, kHoldInSpinId = 8451,
    kHoldOutLabelId = 8452, kHoldOutId = 8453, kHoldOutSpinId = 8454,
    kInLabelId = 8455, kInId = 8456, kInSpinId = 8457,
    kOutLabelId = 8458, kOutId = 8459, kPreviewId = 8460,
    kStableId = 8461, kShowRatesId = 8462, kDynamicGroupId = 8463,
    kStepRateId = 8464, kStepRateLabelId = 8465, kStepDurationId = 8466, kStepDurationLabelId = 8467,
    kStartRateId = 8468, kStartRateLabelId = 8469,
    kDampingGroupId = 8416, kDampingId = 8418, kDampingLabelId = 8419,
  };

  explicit CPacerSettings(CPacerInstrument* pacer);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The stored durations, seconds at the target rate.
  double InDuration = 4.0;
  double HoldInDuration = 1.0;
  double HoldOutDuration = 1.0;

  int TargetRateTenths = 0;
  int InTenths = 0;
  int HoldInTenths = 0;
  int HoldOutTenths = 0;
  int CycleTenths = 0;
  double CycleSeconds = 0.0;
  double InPercent = 50.0;
  double HoldInPercent = 0.0;
  double HoldOutPercent = 0.0;
  double OutPercent = 50.0;
  int UpperLimit = 600;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Percent() const;
  void InitCaptions();
  void InitSpins();
  void InitValues();
  void InitDynamicEdits();
  // A spin's step: the new value clamped, kept and shown.
  void StepSpin(int spin, int delta);
  void OnTargetRateChanged();
  void RecalculateDurations(bool durationChanged);
  void ShowTenths(int edit, int tenths);
  double ItemNumber(int id) const;
  void DrawPreview();
  void OnStableToggled();

  CPacerInstrument* m_pacer;
  CSpinButtonCtrl m_targetSpin, m_inSpin, m_holdInSpin, m_holdOutSpin, m_lineWidthSpin, m_markerSizeSpin;
  CChart2D m_preview;
  bool m_ready = false;
  bool m_recalculating = false;
};
