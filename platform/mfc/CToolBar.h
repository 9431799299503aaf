// The frame's tool bar: a tool bar control whose buttons are named by command
// ids, taking its place along the top of the frame when the frame lays out
// its bars (WM_SIZEPARENT), and updating its buttons through CCmdUI at idle
// time like the frame's menus (a button without any handler is disabled).
// Its button images come from the bitmap resource of the tool bar's number:
// a strip of images of the resource's image size, side by side, whose
// light grey (192, 192, 192) is transparent.
#pragma once

#include <vector>

#include "mfc/CStatusBar.h"
#include "mfc/CToolBarCtrl.h"

// MFC's button styles of a bar (the control's, with a word of their own).
#define TBBS_BUTTON TBSTYLE_BUTTON
#define TBBS_SEPARATOR TBSTYLE_SEP
#define TBBS_CHECKBOX TBSTYLE_CHECK
#define TBBS_GROUP TBSTYLE_GROUP
#define TBBS_CHECKGROUP TBSTYLE_CHECKGROUP
#define TBBS_CHECKED (TBSTATE_CHECKED << 8)
#define TBBS_DISABLED 0x0400
#define TBBS_INDETERMINATE (TBSTATE_INDETERMINATE << 8)

class CToolBar : public CToolBarCtrl {
 public:
  CToolBar() = default;
  ~CToolBar() override;
  CToolBar(const CToolBar&) = delete;
  CToolBar& operator=(const CToolBar&) = delete;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
  // The buttons of a tool bar resource (AfxRegisterToolBarResource) and,
  // when the program has a bitmap of that number, their images.
  BOOL LoadToolBar(UINT nIDResource);
  // One button per id, images in order; ID_SEPARATOR makes a separator.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  CToolBarCtrl& GetToolBarCtrl() { return *this; }
  // Runs the update handlers of the buttons against pTarget.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The images of the bitmap resource, one bitmap each, in an image list
  // the bar owns.
  void LoadButtonImages(UINT nIDResource, SIZE imageSize);
  void FreeButtonImages();

  HIMAGELIST m_images = nullptr;
  std::vector<HBITMAP> m_imageBitmaps;
};

// A tool bar resource of the program: its button ids in order (ID_SEPARATOR
// for a gap) and the size of a button image.
void AFXAPI AfxRegisterToolBarResource(UINT nIDResource, std::vector<UINT> buttonIds, SIZE imageSize = SIZE{16, 15});
