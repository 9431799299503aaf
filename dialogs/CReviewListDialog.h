// What the review dialogs share: their list repaints the dialog at once
// while it scrolls (the list's own scrolling leaves the dialog's frame to
// the next paint), and F1 on a window of the dialog opens the help file at
// the dialog's topic.
#pragma once

#include <initializer_list>
#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CReviewListDialog : public CDialog {
 protected:
  CReviewListDialog(UINT templateId, CWnd* parent, DWORD helpContext);

  // Gives the list the dialogs' extended styles and takes over its window
  // procedure.
  void PrepareList(CListCtrl& list);
  // Takes over the list's window procedure only (a dialog may have several).
  void SubclassList(CListCtrl& list);
  // The list rows that are selected, first to last.
  static std::vector<int> SelectedRows(const CListCtrl& list);
  // Erases and repaints the list at once; for dialogs whose scrolling
  // repaints only the list that scrolls.
  static void RepaintList(CListCtrl& list);
  // Erases and repaints at once the list that scrolls: the one of `named`
  // whose window is the scroll bar's, `otherwise` for any other.
  static void RepaintScrolledList(CScrollBar* bar, std::initializer_list<CListCtrl*> named, CListCtrl& otherwise);

  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  DWORD m_dwHelpContext;
};
