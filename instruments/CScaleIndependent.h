// The thresholds of a scale-independent animation placed on frames of the
// animation itself (steps of the colour table for a palette): a slider
// previews any frame, and each threshold is a frame from 1 to the count.
// The dual flag and the output side pass through unchanged.
#pragma once

#include <memory>

#include "datafiles/CNumEdit.h"
#include "dialogs/CHTML5Container.h"
#include "dialogs/CQZAVIControl.h"
#include "dialogs/CQZFlashControl.h"
#include "dialogs/CQZPalettix.h"
#include "mfc/CDialog.h"
#include "mfc/CSliderCtrl.h"

class CInstrument;

class CScaleIndependent : public CDialog {
 public:
  enum { IDD = 7061 };
  enum : int {
    kFramesLabelId = 8401, kPreviewMciId = 8402, kPreviewPaletteId = 8403, kPreviewFlashId = 8404,
    kSliderId = 8405, kPositionId = 8031,
    kFirstId = 8413, kLastId = 8415, kThresholdGroupId = 8427, kDualId = 8428, kThresholdId = 8429,
    kThresholdLabelId = 8430, kThreshold2Id = 8431, kThreshold2LabelId = 8432, kInvertId = 8410,
    kOutputGroupId = 8436, kAboveId = 8351, kBelowId = 8354,
  };

  explicit CScaleIndependent(CWnd* parent);
  ~CScaleIndependent() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  CInstrument* Instrument = nullptr;
  CString FilePath;
  double Threshold1 = 0.0;  // frames counted from 1; 0 none
  double Threshold2 = 0.0;
  int DualThreshold = 0;
  int Invert = 0;
  int OutputBelow = 0;

  // The position label's text for slider position `position` (1 to the
  // frame count), and the share of the animation the frame `index` (from
  // 0) stands at, in per cent: a single frame is the whole animation.
  CString PositionText(int position) const;
  static float PositionPercent(int index, int frames);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool IsPalette() const;
  bool StartPreview(const CRect& place);
  // The player that previews the file over `place`: the MCI control for a
  // video, a Flash player made for a Flash movie, a web view otherwise;
  // null when the Flash player cannot be made.
  CQZPlayerControl* MakePlayer(const CRect& place);
  void SetTexts();
  void ShowDualThreshold();
  void OnSlider();
  // A threshold within 1 and the frame count, or false after telling the
  // user.
  bool ReadThreshold(CNumEdit& edit, double& value);

  int m_frames = 0;
  CQZPlayerControl* m_player = nullptr;
  std::unique_ptr<CHTML5Container> m_ownedHtml5;
  // The Flash preview plays but takes no mouse-button presses: the dialog
  // previews a frame, it does not run the movie's own buttons.
  class FlashPreview : public CQZFlashControl {
   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) return 0;
      return CQZFlashControl::WindowProc(message, wParam, lParam);
    }
  };
  std::unique_ptr<FlashPreview> m_ownedFlash;
  CQZAVIControl m_previewMci;
  CQZPalettix m_previewPalette;
  CSliderCtrl m_slider;
  CNumEdit m_threshold;
  CNumEdit m_threshold2;
};
