#include "review/CStatisticsGridDialog.h"

#include "mfc/CScrollBar.h"

BEGIN_MESSAGE_MAP(CStatisticsGridDialog, CReviewListDialog)
  ON_NOTIFY_RANGE(NM_CUSTOMDRAW, 0, 0xFFFF, &CStatisticsGridDialog::OnListCustomDraw)
  ON_NOTIFY_RANGE(HDN_ENDTRACKW, 0, 0xFFFF, &CStatisticsGridDialog::OnHeaderEndTrack)
  ON_NOTIFY_RANGE(HDN_ITEMCHANGEDW, 0, 0xFFFF, &CStatisticsGridDialog::OnHeaderItemChanged)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_CHAR()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CStatisticsGridDialog::CStatisticsGridDialog(UINT templateId, CWnd* parent, DWORD helpContext)
    : CReviewListDialog(templateId, parent, helpContext) {}

void CStatisticsGridDialog::AttachGrid() {
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_grid.Attach(this, &m_list);
}

bool CStatisticsGridDialog::FromList(const NMHDR* notify) const {
  return notify != nullptr && notify->hwndFrom == m_list.m_hWnd;
}

bool CStatisticsGridDialog::FromListHeader(const NMHDR* notify) const {
  return notify != nullptr && m_list.m_hWnd != nullptr && ::GetParent(notify->hwndFrom) == m_list.m_hWnd;
}

void CStatisticsGridDialog::OnListCustomDraw(UINT, NMHDR* notify, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  if (FromList(notify)) m_grid.OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(notify), result);
}

void CStatisticsGridDialog::OnHeaderEndTrack(UINT, NMHDR* notify, LRESULT* result) {
  *result = 0;
  if (FromListHeader(notify)) m_grid.OnHeaderEndTrack(reinterpret_cast<NMHEADER*>(notify), result);
}

void CStatisticsGridDialog::OnHeaderItemChanged(UINT, NMHDR* notify, LRESULT* result) {
  *result = 0;
  if (FromListHeader(notify)) m_grid.OnHeaderItemChanged(reinterpret_cast<NMHEADER*>(notify), result);
}

void CStatisticsGridDialog::OnLButtonDown(UINT flags, CPoint point) {
  m_grid.OnLButtonDown(flags, point);
  Default();
}

void CStatisticsGridDialog::OnLButtonUp(UINT flags, CPoint point) {
  m_grid.OnLButtonUp(flags, point);
  Default();
}

void CStatisticsGridDialog::OnMouseMove(UINT flags, CPoint point) {
  m_grid.OnMouseMove(flags, point);
  Default();
}

void CStatisticsGridDialog::OnChar(UINT character, UINT repeat, UINT flags) {
  m_grid.OnChar(character, repeat, flags);
  Default();
}

BOOL CStatisticsGridDialog::OnMouseWheel(UINT flags, short delta, CPoint point) {
  m_grid.OnMouseWheel(flags, delta, point);
  return static_cast<BOOL>(Default());
}

// The grid draws its list anew itself; the dialog around it is left as it is.
void CStatisticsGridDialog::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  HWND scrolled = bar ? bar->m_hWnd : nullptr;
  if (scrolled == m_list.m_hWnd) m_grid.OnVScroll(code, position, scrolled);
  Default();
}
