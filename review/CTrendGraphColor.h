// The colours of trend graphs: a list of the trends of a trend report (or,
// in open-display mode, of the statistics marked for review), a swatch of
// the selected one's colour and the system colour chooser. A chosen colour
// is stored at once: in the script's Trends row, or in the ODStatistics row
// and in the current channel set (the virtual channel, or the item's
// ArrayItemColors row).
#pragma once

#include "mfc/CBrush.h"
#include "mfc/CButton.h"
#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"

class CTrendGraphColor : public CReviewListDialog {
 public:
  enum { IDD = 3025 };
  static constexpr int kCloseId = 4033;
  static constexpr int kListId = 4058;
  static constexpr int kColourId = 4066;
  static constexpr int kSwatchId = 8444;

  CTrendGraphColor(CWnd* parent, bool openDisplay);

  // Trend-report mode: the report whose trends are listed.
  int32_t m_nReportID = 0;
  // The colour the swatch shows.
  COLORREF CurrentColour() const { return m_currentColour; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnChooseColor();
  afx_msg void OnCloseButton();
  afx_msg void OnItemChangedList(NMHDR* notify, LRESULT* result);
  afx_msg void OnDblClkList(NMHDR* notify, LRESULT* result);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool OpenOpenDisplayFiles();
  void FillOpenDisplayList();
  void FillTrendList();
  void StoreOpenDisplayColour(COLORREF colour);
  void StoreTrendColour(COLORREF colour);
  void ShowColour(COLORREF colour);

  bool m_bOpenDisplay;
  CButton m_colourButton;
  CListCtrl m_list;
  CBrush m_swatchBrush;
  COLORREF m_currentColour = 0;
  int32_t m_selectedKey = 0;
  int32_t m_selectedItem = 0;
};
