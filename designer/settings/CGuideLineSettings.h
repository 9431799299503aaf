// One guide line of a multi-line graph in detail (dialog 615): its value
// typed here or taken from an earlier instrument's threshold (the first or,
// where the parent has one, the second), shown in review when the parent's
// threshold follows a signal, and its own colour. The dialog edits only its
// own members; the opener takes them back after OK.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/LinegraphValues.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class SettingsCanvas;

class CGuideLineSettings : public CDialog {
 public:
  enum { IDD = 615 };
  enum : int {
    kSourceGroup = 1959, kLocal = 1960, kFromParent = 1961, kValue = 1962, kValueLabel = 1963, kParents = 8200,
    kShowInReview = 1964, kThresholdGroup = 8427, kThreshold1 = 1969, kThreshold2 = 8431, kColorGroup = 1965,
    kCustomColor = 1966, kColorButton = 1967, kColorSwatch = 1968,
  };
  // The parent's threshold type that follows a signal: only such a guide
  // may be shown in review.
  static constexpr int kSignalThreshold = 5;
  // A parent's item data carries this in its high half when it has a
  // second threshold.
  static constexpr int kSecondThresholdMark = 2;

  // The canvas lists the parents (null: the refusing defaults).
  CGuideLineSettings(CWnd* owner, SettingsCanvas* canvas);

  // Filled by the opener, read back after OK. `guide.type` is the source.
  int m_guideIndex = 0;
  int m_controlId = 0;
  COLORREF m_background = 0;
  double m_localValue = 0.0;
  GuideLineValues m_guide;
  // The owner's check of a new colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTexts();
  int ClickedSource() const;
  void UpdateSourceLayout(bool initial);
  void OnParentChanged();
  void ShowReviewChoice(bool offered);
  void ShowColorChoice();
  void RefreshThresholdRadios();
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  SettingsCanvas* m_canvas;
  bool m_parentHasSecond = false;
  int m_parentThresholdType = 0;
  CComboBox m_parents;
  CNumEdit m_valueEdit;
  CBrush m_swatch;
};
