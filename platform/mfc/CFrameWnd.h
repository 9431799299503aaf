// A top-level frame window: its menu bar and accelerators, command routing
// from the frame to the application, and the update of menu items through
// CCmdUI when a popup opens (items without any handler are greyed).
// Frames live on the heap and delete themselves when their window goes.
#pragma once

#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  static const CRect rectDefault;

  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, void* pContext = nullptr);
  // Menu and accelerators from the resources numbered nIDResource.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                         void* pContext = nullptr);
  BOOL LoadAccelTable(LPCTSTR lpszResourceName);

  // The frame, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Lays out the frame's bars and its pane (RepositionBars); WM_SIZE calls
  // it.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  virtual void ActivateFrame(int nCmdShow = -1);

  // Greys menu items that have no handler.
  BOOL m_bAutoMenuEnable = TRUE;
  HACCEL m_hAccelTable = nullptr;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  CMenu m_menu;
};
