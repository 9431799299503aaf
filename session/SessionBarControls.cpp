#include "session/SessionBarControls.h"

#include "instruments/CScreen.h"
#include "session/CMainFrame.h"

BEGIN_MESSAGE_MAP(CSessionToolBar, CToolBar)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_HSCROLL()
END_MESSAGE_MAP()

void CSessionToolBar::OnRButtonDown(UINT, CPoint) {}

// The review time scroll bar sits in the tool bar: its moves go to the
// session window's navigation.
void CSessionToolBar::OnHScroll(UINT code, UINT, CScrollBar*) {
  if (auto* frame = dynamic_cast<CMainFrame*>(GetParent())) frame->ScrollReview(static_cast<int>(code));
}

void CSessionToolBar::OnRButtonUp(UINT, CPoint) {}

BEGIN_MESSAGE_MAP(CScaleEdit, CNumEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CScaleEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_pScreen && m_pScreen->HandleKey(key, repeat, flags)) return;
  CNumEdit::OnKeyDown(key, repeat, flags);
}
