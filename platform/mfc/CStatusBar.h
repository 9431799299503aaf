// The frame's status bar: a status bar control whose panes are named by
// indicator ids, taking its place along the bottom of the frame when the
// frame lays out its bars (WM_SIZEPARENT).
#pragma once

#include <vector>

#include "mfc/CStatusBarCtrl.h"

#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define ID_SEPARATOR 0
// Bar alignment (kept by the bar, not in the window style).
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_STRETCH 0x0800
#define SBPS_DISABLED 0x04000000

class CStatusBar : public CStatusBarCtrl {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // Each indicator names a pane; its text comes from the string resource
  // of that id (ID_SEPARATOR: an empty pane).
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const { return GetText(nIndex); }
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  CStatusBarCtrl& GetStatusBarCtrl() { return *this; }

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct PaneInfo {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
  };
  void ApplyParts();
  std::vector<PaneInfo> panes_;
};
