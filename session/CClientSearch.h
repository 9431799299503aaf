// The modeless find box over a window's client list: Next and Previous
// select the next row, forwards or backwards, whose name contains the typed
// text, case ignored, and offer to go on from the other end of the list.
// The box owns itself: it deletes itself once its window is gone, after
// telling its owner (which keeps at most one box open).
#pragma once

#include "datafiles/CToolTipButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

// The window that opened the box: its client list, whose column 0 shows
// "Last, First" (masked in confidential mode), and the hook that forgets
// the box.
class IClientSearchOwner {
 public:
  virtual ~IClientSearchOwner() = default;
  virtual CListCtrl& ClientList() = 0;
  virtual void ClientSearchClosed() = 0;
};

class CClientSearch : public CDialog {
 public:
  enum { IDD = 3247 };
  enum : int { kPromptId = 8248, kNameId = 4629, kPreviousId = 4360, kNextId = 4000 };
  // The icons of the Previous and Next buttons.
  enum : int { kPreviousIcon = 3240, kNextIcon = 3239 };
  static constexpr int kIconSize = 16;
  // Who opens the box: the browser, the client selection, the start session
  // and the quick start dialogs.
  enum OwnerKind { kOwnerBrowser = 0, kOwnerSelectClient = 1, kOwnerStartSession = 2, kOwnerQuickStart = 3 };

  CClientSearch(CWnd* owner, IClientSearchOwner* searchOwner, int ownerKind);

  // Creates the window over the owner at the position of the click that
  // opened it; the platform's create result.
  BOOL CreateModeless();
  void FindClient(bool forward);
  void CloseSearch();

  // A row's column-0 text as the search compares it (lower case); without a
  // comma in the typed text the row's first comma goes.
  static CString PrepareItemName(CString name, bool typedHasComma);
  // The left edge of a box of width w opened at x: it stays on the screen
  // the cursor is on (primary width P, virtual desktop width V).
  static int PlaceLeftEdge(int x, int w, int primaryWidth, int virtualWidth);

  int m_nOwnerKind;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  void OnOK() override {}
  void OnCancel() override { CloseSearch(); }
  afx_msg void OnNext() { FindClient(true); }
  afx_msg void OnPrevious() { FindClient(false); }
  afx_msg void OnClose() { CloseSearch(); }
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  bool Matches(int row, const CString& typed, bool comma) const;
  void SelectRow(int row);
  // The end of a pass: no more rows (text 2702 after a match at the start,
  // else 2701 with the typed text); ending adds text 2703.
  void ReportEnd(bool matched, const CString& typed, bool ending);

  CWnd* m_pOwner;
  IClientSearchOwner* m_pSearchOwner;
  CToolTipButton m_btnPrevious;
  CToolTipButton m_btnNext;
};
