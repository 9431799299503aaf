/*
 * Gives a top-level window its menu, accelerators, command routing and layout. LoadFrame gathers
 * the resources and calls Create; afterwards key messages pass through PreTranslateMessage,
 * commands through OnCmdMsg, and menu items are refreshed as each popup opens. The object lives as
 * long as its window: PostNcDestroy deletes it, so it must be allocated with new and not deleted
 * again by its creator.
 */
#include "mfc/CFrameWnd.h"

#include "mfc/CCmdUI.h"
#include "mfc/CWinApp.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_INITMENUPOPUP()
  ON_WM_SIZE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The redraw styles repaint the whole client area when its size changes.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, void*) {
  if (lpszMenuName && !m_menu.LoadMenu(lpszMenuName)) {
    // This deletes the object, so nothing may touch a member afterwards and the caller's pointer
    // is dead once FALSE comes back.
    PostNcDestroy();
    return FALSE;
  }
  // CW_USEDEFAULT on the left edge stands for the size too; subtracting the edges of rectDefault
  // would give no usable width.
  const bool useDefault = rect.left == CW_USEDEFAULT;
  const int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  // The window owns the menu bar from here on and destroys it with itself.
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                SafeHwnd(pParentWnd), m_menu.m_hMenu, nullptr)) {
    return FALSE;
  }
  // Without this, the menu would have two owners and could be destroyed twice.
  m_menu.Detach();
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext) {
  const LPCTSTR resource = MAKEINTRESOURCE(nIDResource);
  CString title;
  title.LoadString(nIDResource);
  // Loaded before Create, which may delete the object when it fails. A missing table is no error:
  // PreTranslateMessage then translates nothing.
  m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), resource);
  return Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, resource, 0, pContext);
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
  // A table already held is kept, since replacing the handle would lose the one the destructor
  // must destroy.
  if (m_hAccelTable) return FALSE;
  m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
  return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The frame's own handlers come first; the application sees just what they leave.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  // TRUE means the key became a command and must not be dispatched as a key as well.
  return key && m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu) return;
  CCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    state.m_pSubMenu = nullptr;
    if (state.m_nID == static_cast<UINT>(-1)) {
      // A popup item follows its first command: it is greyed only when
      // that one is.
      state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
      // An empty popup, or one that begins with a separator or another popup, has no command to
      // follow and is left as it is.
      if (!state.m_pSubMenu || state.m_pSubMenu->GetMenuItemCount() == 0) continue;
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.DoUpdate(this, FALSE);
      continue;
    }
    // Automatic greying covers commands without a handler; ids from 0xF000 up are exempt.
    state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
  }
}

void CFrameWnd::OnSize(UINT nType, int, int) {
  Default();
  // A minimized frame has no client area to share out.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() {
  // Closing the main window ends the application's loop (its WM_NCDESTROY
  // posts WM_QUIT).
  DestroyWindow();
}

// Child windows in the id range are placed first, and the pane gets the space that remains.
void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST); }

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means no explicit choice: a minimized frame is restored, another is simply shown.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  BringWindowToTop();
}

void CFrameWnd::PostNcDestroy() { delete this; }
