// The options of an animation played by its threshold (or by an on/off
// input): the thresholds, the rate, inversion, one-way or both-ways play
// and, for video and HTML5 animations, the sound track. The caller fills
// the members, runs the dialog and takes them back after OK. The sound
// track plays only forwards, one way, at the file's own rate: the boxes
// keep that rule while they are clicked.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CThreshDependantAnimation : public CDialog {
 public:
  enum { IDD = 7052 };
  enum : int {
    kRateId = 8425, kRateLabelId = 8426, kSoundId = 8569, kThresholdGroupId = 8427, kDualId = 8428,
    kThresholdId = 8429, kThresholdLabelId = 8430, kThreshold2Id = 8431, kThreshold2LabelId = 8432,
    kPlayGroupId = 8187, kCycleId = 8424, kInvertId = 8433, kOneWayId = 8434, kBothWaysId = 8435,
    kOutputGroupId = 8436, kAboveId = 8351, kBelowId = 8354,
  };
  static constexpr DWORD kHelpContext = 130;
  static constexpr double kThresholdLimit = 100000.0;
  static constexpr int kFastestRate = 30;

  explicit CThreshDependantAnimation(CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int InstrumentType = 0;
  double Threshold = 0.0;
  std::uint8_t Rate = 15;
  int Cycle = 0;
  int Invert = 0;
  int BooleanInput = 0;  // no threshold is shown, checked or returned
  double Threshold2 = 0.0;
  int DualThreshold = 0;
  int Sound = 0;
  int OutputBelow = 0;
  int BothWays = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool HasSoundTrack() const;
  // With sound the direction and the rate are the file's own: their
  // controls are locked (and the video's codec notice shown when
  // `notify`); without, they are free again.
  void ApplySoundRule(bool notify);
  // Switches the sound track off because the play no longer allows it.
  void RefuseSound();
  // Offers the sound track again when the play allows it.
  void OfferSound();
  void OnSoundClicked();
  void OnInvertClicked();
  void OnOneWayClicked();
  void OnBothWaysClicked();
  // A threshold edit within the limit, or false after telling the user.
  bool ReadThreshold(CNumEdit& edit, double& value);

  CNumEdit m_rate;
  CNumEdit m_threshold;
  CNumEdit m_threshold2;
};
