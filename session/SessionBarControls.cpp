#include "session/SessionBarControls.h"

#include "instruments/CScreen.h"

BEGIN_MESSAGE_MAP(CSessionToolBar, CToolBar)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CSessionToolBar::OnRButtonDown(UINT, CPoint) {}

void CSessionToolBar::OnRButtonUp(UINT, CPoint) {}

BEGIN_MESSAGE_MAP(CScaleEdit, CNumEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CScaleEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_pScreen && m_pScreen->HandleKey(key, repeat, flags)) return;
  CNumEdit::OnKeyDown(key, repeat, flags);
}
