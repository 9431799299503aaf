// The settings of an animation instrument (video or HTML5 animation,
// palette): the animation file chosen from the content folders with a
// preview, its start frame on a slider, display options, the damping of
// the input and, through the Settings button, the options of the
// instrument's mode. The mode, the inhibiting input and the name are shown
// only. The caller copies its settings into the members, runs the dialog
// and takes them back after OK; the damping is set on the owner by OK.
#pragma once

#include <cstdint>
#include <memory>

#include "datafiles/CNumEdit.h"
#include "dialogs/CHTML5Container.h"
#include "dialogs/CQZAVIControl.h"
#include "dialogs/CQZPalettix.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CSliderCtrl.h"

class CInstrument;

class CAnimationSettings : public CDialog {
 public:
  enum { IDD = 7050 };
  enum : int {
    kFilesId = 8400, kFramesLabelId = 8401, kPreviewMciId = 8402, kPreviewPaletteId = 8403, kSliderId = 8405,
    kInstrumentLabelId = 8485, kConnectionLabelId = 8394, kConnectedToId = 8395, kNameLabelId = 8332,
    kNameId = 8333, kCategoryLabelId = 8396, kCategoryId = 8397, kFilesLabelId = 8399, kInhibitLabelId = 8228,
    kInhibitId = 4482, kModeGroupId = 8407, kModeId = 8408, kSettingsId = 8409, kShowScaleId = 1413,
    kTwoPolarityId = 1451, kStretchId = 8195, kKeepRatioId = 8196, kShowNameId = 8398, kResetOnInhibitId = 8406,
    kDirectionId = 8410, kDampingGroupId = 8416, kDampingId = 8418, kDampingLabelId = 8419,
  };
  static constexpr int kLongestFileName = 50;
  static constexpr double kShortestPeriod = 0.1;
  static constexpr double kLongestPeriod = 300.0;

  explicit CAnimationSettings(CInstrument* owner);
  ~CAnimationSettings() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CInstrument* Owner;
  int ShowScale = 0;
  int FileCategory = 0;
  CString InhibitBy;
  int NumberOfFrames = 0;
  int ToSpeed = 0;
  int Direction = 0;
  int InhibitByControlID = 0;
  int InhibitByChannel = 0;
  double ThresholdValue = 0.0;
  int OutputAbove = 1;
  std::uint8_t FrameRate = 15;
  int Cycle = 0;
  int Stretch = 0;
  int KeepRatio = 1;
  int ResetOnInhibit = 0;
  std::uint8_t Mode = 1;
  double ScaleMin = 0.0;
  double ScaleMax = 100.0;
  std::int16_t StartFrame = 0;
  int FromCounter = 0;
  int PlayType = 0;
  int TwoPolarity = 0;
  int ShowNameAlways = 0;
  std::int16_t Category = -1;
  std::uint8_t FileFound = 0;
  double Threshold2Value = 0.0;
  int DualThreshold = 0;
  std::uint8_t ReviewMode = 0;
  int ColorFeedback = 0;
  int ColorChange = 0;
  int EnableSound = 0;
  std::uint8_t FrameRateFree = 0;
  CString FileName;
  CString Name;
  CString ConnectedTo;
  CString FolderPath;

  // The category whose folder holds the file: the first from 0 upward.
  static int FindFileCategory(int type, const CString& fileName);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int Type() const;
  void SetTexts();
  void FillCategories();
  void FillModes();
  void FillFiles();
  void ListFolder(const CString& folder, const CString& pattern, int category, bool folders);
  void StartPreview();
  bool OpenPreview(const CString& path);
  void ShowFrameCount(bool opened);
  void OnFileChosen();
  // The opened file's frames: count, label, slider, back to the first.
  void RefreshFrames();
  void OnPlayerNotice(WPARAM code);
  void OnSlider();
  void OnModeSettings();
  bool ApplyDamping();

  CListBox m_files;
  CComboBox m_categories;
  CListBox m_modes;
  CSliderCtrl m_slider;
  CNumEdit m_damping;
  CQZAVIControl m_previewMci;
  CQZPalettix m_previewPalette;
  std::unique_ptr<CHTML5Container> m_ownedHtml5;
  CQZPlayerControl* m_player = nullptr;
};
