// The settings of a child bar (dialog 367): the parent it follows, chosen
// among the earlier bar graphs, target counters and percentage
// instruments, its orientation and whether it shows its scale. The child
// copies its values in, runs the dialog and takes them back after OK.
#pragma once

#include <functional>

#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CInstrument;
class SettingsCanvas;

class CBarChildSettings : public CDialog {
 public:
  enum { IDD = 367 };
  enum : int { kInstrumentId = 8485, kParentLabel = 1254, kParents = 8200, kOrientationGroup = 1124,
               kHorizontal = 1474, kVertical = 1475, kFeedbackButton = 8486, kFeedbackSwatch = 8444,
               kShowScale = 1413 };
  enum Orientation : int { kHorizontalIndex = 0, kVerticalIndex = 1 };
  static constexpr DWORD kHelpContext = 44;

  // The owner is also the dialog's parent window and, through its screen,
  // tells the candidates' types; the canvas gives the candidates.
  CBarChildSettings(CInstrument* owner, SettingsCanvas* canvas);

  CString m_parentName;
  int m_parentId = 0;
  int m_orientation = kVerticalIndex;
  bool m_showScale = false;
  COLORREF m_feedbackColor = 0;
  // The owner's check of a new colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;
  // The types a child bar can follow: the bar graph, the target counter
  // and the percentage instrument.
  static bool CanBeParent(int type);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  // The swatches in their colours.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void FillParents();

  CInstrument* m_owner;
  SettingsCanvas* m_canvas;
  CComboBox m_parents;
  CBrush m_swatch;
};
