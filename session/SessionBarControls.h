// Controls of the session tool bar with a behaviour of their own: the bar
// opens no context menu, and the scale edits offer their keys to the screen
// first (the instrument keys work while an edit has the focus).
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CToolBar.h"

class CScreen;

class CSessionToolBar : public CToolBar {
 protected:
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()
};

class CScaleEdit : public CNumEdit {
 public:
  CScreen* m_pScreen = nullptr;  // offered every key first; none: the edit's own

 protected:
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
