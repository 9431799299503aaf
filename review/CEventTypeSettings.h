// The event marker styles: for each of the twelve event types the line
// pattern (1 to 7, as the chart control draws it) and width (1 to 10) of
// its marker in the graphs, kept in the program-wide options and the client
// database's [Settings] row, which agree after OK.
#pragma once

#include <array>

#include "charts/CChart2D.h"
#include "mfc/CComboBox.h"
#include "mfc/CSpinButtonCtrl.h"
#include "dialogs/CReviewListDialog.h"

class CEventTypeSettings : public CReviewListDialog {
 public:
  enum { IDD = 3186 };
  static constexpr int kListId = 4547;
  static constexpr int kPatternId = 4544;
  static constexpr int kPatternLabelId = 4543;
  static constexpr int kWidthId = 4548;
  static constexpr int kSpinId = 4549;
  static constexpr int kWidthLabelId = 4545;
  static constexpr int kStoreId = 1151;
  static constexpr int kDefaultsId = 4531;
  static constexpr int kColoursId = 4588;
  static constexpr int kPreviewId = 4614;
  static constexpr int kRows = 12;

  explicit CEventTypeSettings(CWnd* parent);

  // The pattern a stored number is drawn with: outside 2 to 7, no line (1).
  static int ShownPattern(int stored);
  // The pattern "Restaurar valores originales" gives back to a row.
  static int DefaultPattern(int row);

  bool m_bModified = false;
  int m_nSelectedRow = -1;
  int m_nWidth = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnPatternChosen();
  afx_msg void OnSpinDelta(NMHDR* notify, LRESULT* result);
  afx_msg void OnStore();
  afx_msg void OnRestoreDefaults();
  afx_msg void OnEventColours();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetControlTexts();
  void SetUpPreview();
  void ShowPreview(int pattern, int width);
  void ShowRow(int row, int pattern, int width);
  void EnableRowControls(bool enable);
  // The colours of the selected row's event type in the options and the
  // settings row; nothing when the row cannot be opened.
  static void StoreColours(int row, const std::array<COLORREF, 4>& colors);

  CListCtrl m_list;
  CComboBox m_pattern;
  CSpinButtonCtrl m_spin;
  CChart2D m_preview;
};
