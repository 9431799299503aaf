// A review dialog whose main list is a statistics grid: the list's mouse,
// character, wheel, scroll, custom-draw and header messages reach the grid,
// so the user can mark cells and copy them.
#pragma once

#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"
#include "review/CStatisticsGrid.h"

class CScrollBar;

class CStatisticsGridDialog : public CReviewListDialog {
 public:
  CListCtrl m_list;
  CStatisticsGrid m_grid;

 protected:
  CStatisticsGridDialog(UINT templateId, CWnd* parent, DWORD helpContext);

  // After the list has its columns: the dialogs' list styles and the grid.
  void AttachGrid();

  afx_msg void OnListCustomDraw(UINT id, NMHDR* notify, LRESULT* result);
  afx_msg void OnHeaderEndTrack(UINT id, NMHDR* notify, LRESULT* result);
  afx_msg void OnHeaderItemChanged(UINT id, NMHDR* notify, LRESULT* result);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnChar(UINT character, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool FromList(const NMHDR* notify) const;
  bool FromListHeader(const NMHDR* notify) const;
};
