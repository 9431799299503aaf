#include "designer/CEditorStatusBar.h"

#include "designer/PanelsmithResources.h"
#include "gdi/Gdi.h"
#include "mfc/CWinApp.h"
#include "win32/CtlConstants.h"

namespace {

constexpr UINT kIndicators[] = {133, 134, 135};
constexpr int kPaneWidths[] = {100, 100, 200};
constexpr COLORREF kDrawnPaneColour = RGB(0, 255, 255);

}  // namespace

CEditorStatusBar::CEditorStatusBar() {
  panelsmith::RegisterPanelsmithResources();
  m_positionPicture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(panelsmith::kPositionPaneBitmap));
  m_sizePicture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(panelsmith::kSizePaneBitmap));
  BITMAP info{};
  if (m_positionPicture && GetObject(m_positionPicture, sizeof info, &info)) m_pictureWidth = info.bmWidth;
}

CEditorStatusBar::~CEditorStatusBar() {
  if (m_positionPicture) DeleteObject(m_positionPicture);
  if (m_sizePicture) DeleteObject(m_sizePicture);
}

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
  DrawPicture(item->hDC, pane == kPositionPane ? m_positionPicture : m_sizePicture, area);
  RECT text = area;
  text.left += m_pictureWidth;
  SetBkMode(item->hDC, TRANSPARENT);
  const CString& value = m_values[static_cast<size_t>(pane)];
  DrawText(item->hDC, value, value.GetLength(), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void CEditorStatusBar::DrawPicture(HDC dc, HBITMAP picture, const RECT& area) const {
  BITMAP info{};
  if (!picture || !GetObject(picture, sizeof info, &info)) return;
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, picture);
  BitBlt(dc, area.left, area.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}
