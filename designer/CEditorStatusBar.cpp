#include "designer/CEditorStatusBar.h"

namespace {

constexpr UINT kIndicators[] = {133, 134, 135};
constexpr int kPaneWidths[] = {100, 100, 200};

}  // namespace

bool CEditorStatusBar::CreateOn(CWnd* canvas) {
  if (!Create(canvas, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return false;
  if (!SetIndicators(kIndicators, 3)) return false;
  for (int pane = 0; pane < 3; ++pane) SetPaneInfo(pane, kIndicators[pane], SBPS_NORMAL, kPaneWidths[pane]);
  return true;
}

void CEditorStatusBar::ShowPosition(long x, long y) {
  if (x == m_shownX && y == m_shownY) return;
  m_shownX = x;
  m_shownY = y;
  CString text;
  text.Format(u"%ld, %ld", x, y);
  SetPaneText(kPositionPane, text);
}

void CEditorStatusBar::ShowSize(long width, long height) {
  if (width == m_shownWidth && height == m_shownHeight) return;
  m_shownWidth = width;
  m_shownHeight = height;
  CString text;
  text.Format(u"%ld x %ld", width, height);
  SetPaneText(kSizePane, text);
}

void CEditorStatusBar::ShowId(const CString& text) { SetPaneText(kIdPane, text); }

void CEditorStatusBar::ShowCursor(long x, long y, bool show) {
  m_shownX = m_shownY = m_shownWidth = m_shownHeight = -1;
  CString text;
  if (show) text.Format(u"%ld, %ld", x, y);
  SetPaneText(kPositionPane, text);
  SetPaneText(kSizePane, u"");
}
