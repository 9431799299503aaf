// The state of one user-interface item (a menu item, a tool bar button, a
// dialog control) while the update handlers decide whether it is enabled,
// checked, or what it says. The framework fills one per item and routes it
// like a command (CN_UPDATE_COMMAND_UI); an item without any handler is
// disabled when the routing asks for it (menus of a frame).
#pragma once

#include "mfc/CCmdTarget.h"

class CMenu;
class CWnd;

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Lets the routing go on to the next target after this handler.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update to a target; answers whether a handler ran. With
  // bDisableIfNoHandler an item that has neither an update handler nor a
  // command handler is disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;     // the menu that holds the item, by m_nIndex
  CMenu* m_pSubMenu = nullptr;  // the popup when the item opens one
  CWnd* m_pOther = nullptr;     // the control, when the item is not a menu item
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;
};
