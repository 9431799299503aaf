// The video stream instrument's settings dialog: shows how each of the six
// feedback actions is connected (which cannot be changed here) and lets the
// user choose, per connected action, what a true input does and its time or
// volume values.
#pragma once

#include <array>

#include "mfc/CDialog.h"

// What the dialog edits, in the dialog's action order: resizing, tunnel,
// volume, play, blur, pixelation.
struct VideoStreamSettingsValues {
  static constexpr int kActions = 6;
  int controlId = 0;
  std::array<int, kActions> sources{};  // 0 none, 1 boolean channel, 2 instrument output
  std::array<CString, kActions> sourceNames;
  std::array<int, kActions> sourceIds{};
  // A true input brings the normal picture or sound (enlarge, tunnel out,
  // high volume, resume, normal image, normal image).
  std::array<bool, kActions> trueIsNormal{};
  // Seconds: resizing, tunnel, blur, pixelation.
  std::array<int, 4> transitionTimes{};
  int lowVolume = 0;
  int highVolume = 100;
  CString inhibitBy;
};

class CVideoStreamSettings : public CDialog {
 public:
  enum { IDD = 7069 };
  // The items of one action's panel.
  struct ActionItems {
    int group, connection, none, channel, output, combo, name, trueGroup, falseChoice, trueChoice;
    int groupText, falseText, trueText;
  };
  static const ActionItems kActionItems[VideoStreamSettingsValues::kActions];
  enum : int {
    kIdLabel = 8485,
    kResizeTime = 8300,
    kTunnelTime = 8624,
    kBlurTime = 8635,
    kPixelationTime = 8646,
    kLowVolume = 8271,
    kHighVolume = 8272,
    kInhibitor = 8200,
  };

  CVideoStreamSettings(CWnd* parent, const VideoStreamSettingsValues& values);

  VideoStreamSettingsValues m_values;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void ShowAction(int action);
  // The edit's number cut to a whole number.
  int ReadNumber(int id) const;
  bool Refuse(int id, int text);
};
