#include "designer/CEditorStatusBar.h"

#include "gdi/Gdi.h"
#include "win32/CtlConstants.h"

namespace {

constexpr UINT kIndicators[] = {133, 134, 135};
constexpr int kPaneWidths[] = {100, 100, 200};
constexpr COLORREF kDrawnPaneColour = RGB(0, 255, 255);
constexpr int kPictureSize = 16;

// The position pane's picture (a cross-hair) and the size pane's (a
// diagonal double arrow), dark on the pane's cyan; false where the pane
// shows through.
bool PicturePixel(int pane, int x, int y) {
  if (pane == CEditorStatusBar::kPositionPane) return (x == 7 || y == 7) && x >= 1 && x <= 13 && y >= 1 && y <= 13;
  const bool diagonal = x == y && x >= 2 && x <= 13;
  const bool heads = (x <= 5 && y <= 5 && (x == 2 || y == 2)) || (x >= 10 && y >= 10 && (x == 13 || y == 13));
  return diagonal || heads;
}

}  // namespace

bool CEditorStatusBar::CreateOn(CWnd* canvas) {
  if (!Create(canvas, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return false;
  if (!SetIndicators(kIndicators, 3)) return false;
  for (int pane = 0; pane < 3; ++pane) SetPaneInfo(pane, kIndicators[pane], SBPS_NORMAL, kPaneWidths[pane]);
  SetValue(kPositionPane, CString());
  SetValue(kSizePane, CString());
  return true;
}

void CEditorStatusBar::ShowPosition(long x, long y) {
  if (x == m_shownX && y == m_shownY) return;
  m_shownX = x;
  m_shownY = y;
  CString text;
  text.Format(u"%ld, %ld", x, y);
  SetValue(kPositionPane, text);
}

void CEditorStatusBar::ShowSize(long width, long height) {
  if (width == m_shownWidth && height == m_shownHeight) return;
  m_shownWidth = width;
  m_shownHeight = height;
  CString text;
  text.Format(u"%ld x %ld", width, height);
  SetValue(kSizePane, text);
}

void CEditorStatusBar::ShowId(const CString& text) {
  m_values[kIdPane] = text;
  SetPaneText(kIdPane, text);
}

void CEditorStatusBar::ShowCursor(long x, long y, bool show) {
  m_shownX = m_shownY = m_shownWidth = m_shownHeight = -1;
  CString text;
  if (show) text.Format(u"%ld, %ld", x, y);
  SetValue(kPositionPane, text);
  SetValue(kSizePane, CString());
}

void CEditorStatusBar::SetValue(int pane, const CString& text) {
  m_values[static_cast<size_t>(pane)] = text;
  // The bar draws the pane itself; the control only asks it to.
  SetText(u"", pane, SBT_OWNERDRAW);
  Invalidate(FALSE);
}

void CEditorStatusBar::DrawItem(LPDRAWITEMSTRUCT item) {
  const int pane = static_cast<int>(item->itemID);
  if (pane != kPositionPane && pane != kSizePane) return;
  RECT area = item->rcItem;
  InflateRect(&area, -1, -1);
  const HBRUSH cyan = CreateSolidBrush(kDrawnPaneColour);
  FillRect(item->hDC, &area, cyan);
  DeleteObject(cyan);
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x)
      if (PicturePixel(pane, x, y)) SetPixel(item->hDC, area.left + x, area.top + y, RGB(0, 0, 128));
  RECT text = area;
  text.left += kPictureSize;
  SetBkMode(item->hDC, TRANSPARENT);
  const CString& value = m_values[static_cast<size_t>(pane)];
  DrawText(item->hDC, value, value.GetLength(), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}
