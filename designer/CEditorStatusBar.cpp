/*
 * Writes the current instrument's position, size and id into three panes, painting the first two
 * directly. The Show methods compare a new value with the last one shown and hand changes to
 * DrawValue, which stores the text and paints it at once through the window's own device context.
 * Repaints asked for by the control arrive in DrawItem instead, which replaces the stored text
 * with what RepaintedValue returns. Both ways meet in DrawPane. CreateOn has to succeed before
 * anything becomes visible.
 */
#include "designer/CEditorStatusBar.h"

#include "designer/PanelsmithResources.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "gdi/Gdi.h"
#include "mfc/CWinApp.h"
#include "win32/CtlConstants.h"

namespace {

// The ids and the widths below are both indexed by pane number: position, size, id.
constexpr UINT kIndicators[] = {133, 134, 135};
constexpr int kPaneWidths[] = {100, 100, 200};
constexpr COLORREF kDrawnPaneColour = RGB(0, 255, 255);

CString PositionText(long x, long y) {
  CString text;
  text.Format(u"%ld, %ld", x, y);
  return text;
}

CString SizeText(long width, long height) {
  CString text;
  text.Format(u"%ld x %ld", width, height);
  return text;
}

}  // namespace

// The resources are registered first because LoadBitmap looks the two pictures up among them. The
// width of the position picture is used for both panes, and it stays 0 if that picture does not
// load, so the text then gets the whole pane.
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

// The panes exist only after SetIndicators, so their widths and the owner-draw style are set after
// it.
bool CEditorStatusBar::CreateOn(CWnd* canvas) {
  if (!Create(canvas, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return false;
  if (!SetIndicators(kIndicators, 3)) return false;
  for (int pane = 0; pane < 3; ++pane) SetPaneInfo(pane, kIndicators[pane], SBPS_NORMAL, kPaneWidths[pane]);
  // The bar draws these panes itself; the control only asks it to.
  for (int pane : {kPositionPane, kSizePane}) SetText(u"", pane, SBT_OWNERDRAW);
  return true;
}

void CEditorStatusBar::ShowInstrumentPosition(long x, long y) {
  if (x == m_shownX && y == m_shownY) return;
  m_shownX = x;
  m_shownY = y;
  DrawValue(kPositionPane, PositionText(x, y));
}

void CEditorStatusBar::ShowInstrumentSize(long width, long height) {
  if (width == m_shownWidth && height == m_shownHeight) return;
  m_shownWidth = width;
  m_shownHeight = height;
  DrawValue(kSizePane, SizeText(width, height));
}

void CEditorStatusBar::ShowInstrumentId(int controlId) {
  CString text;
  text.Format(u"%s: %d", PanelsmithText(panelsmith::kInstrumentIdText).GetString(), controlId);
  SetPaneText(kIdPane, text);
}

void CEditorStatusBar::ClearInstrumentId() { SetPaneText(kIdPane, u""); }

// Resetting the remembered values to -1 makes the next position or size get drawn even if it
// equals the one before, since the panes now hold other text.
void CEditorStatusBar::ShowCursor(long x, long y, bool show) {
  m_shownX = m_shownY = m_shownWidth = m_shownHeight = -1;
  DrawValue(kPositionPane, show ? PositionText(x, y) : CString());
  DrawValue(kSizePane, CString());
}

void CEditorStatusBar::DrawValue(int pane, const CString& text) {
  // Stored before the window check, so PaneValue answers even while the bar has no window.
  m_values[static_cast<size_t>(pane)] = text;
  if (!m_hWnd) return;
  RECT area{};
  GetRect(pane, &area);
  // Both drawn panes are as wide as the position pane.
  if (pane == kSizePane) {
    RECT first{};
    GetRect(kPositionPane, &first);
    area.right = area.left + (first.right - first.left);
  }
  const HDC dc = ::GetDC(m_hWnd);
  DrawPane(dc, pane, area, text);
  ::ReleaseDC(m_hWnd, dc);
}

void CEditorStatusBar::DrawItem(LPDRAWITEMSTRUCT item) {
  const int pane = static_cast<int>(item->itemID);
  if (pane != kPositionPane && pane != kSizePane) return;
  // The repaint decides the text anew: after it PaneValue gives the window geometry or an empty
  // string, not the value last shown.
  m_values[static_cast<size_t>(pane)] = RepaintedValue(pane);
  DrawPane(item->hDC, pane, item->rcItem, m_values[static_cast<size_t>(pane)]);
}

CString CEditorStatusBar::RepaintedValue(int pane) const {
  if (!m_windowGeometryShown || !GetParent()) return CString();
  CRect window;
  GetParent()->GetWindowRect(&window);
  return pane == kPositionPane ? PositionText(window.left, window.top) : SizeText(window.Width(), window.Height());
}

// The order matters: the fill covers the old value, then picture and text go on top.
void CEditorStatusBar::DrawPane(HDC dc, int pane, RECT area, const CString& text) {
  InflateRect(&area, -1, -1);
  const HBRUSH cyan = CreateSolidBrush(kDrawnPaneColour);
  FillRect(dc, &area, cyan);
  DeleteObject(cyan);
  DrawPicture(dc, pane == kPositionPane ? m_positionPicture : m_sizePicture, area);
  RECT textArea = area;
  textArea.left += m_pictureWidth;
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, text.GetLength(), &textArea, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// A picture that did not load leaves the pane plainly coloured.
void CEditorStatusBar::DrawPicture(HDC dc, HBITMAP picture, const RECT& area) const {
  BITMAP info{};
  if (!picture || !GetObject(picture, sizeof info, &info)) return;
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, picture);
  BitBlt(dc, area.left, area.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  // The bitmap has to be out of the memory context before that is deleted, since the bar keeps
  // using it.
  SelectObject(source, old);
  DeleteDC(source);
}
