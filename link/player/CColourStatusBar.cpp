/*
 * Keeps each pane's text and colour in panes_ and gives the control only the pane's number;
 * DrawItem paints from panes_ when the control asks.
 */
#include "CColourStatusBar.h"

#include "gdi/Gdi.h"

void CColourStatusBar::SetPane(int pane, const CString& text, COLORREF background) {
  panes_[pane] = {text, background};
  SetText(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(pane)), pane, SBT_OWNERDRAW);
  Invalidate();
}

void CColourStatusBar::LayOut(int width) {
  // The right edge -1 stretches the last pane to the end of the bar.
  int edges[2] = {width / 2, -1};
  SetParts(2, edges);
  for (int pane = 0; pane < 2; ++pane)
    SetText(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(pane)), pane, SBT_OWNERDRAW);
}

void CColourStatusBar::DrawItem(LPDRAWITEMSTRUCT item) {
  const int pane = static_cast<int>(item->itemID);
  // The number indexes panes_, so anything but 0 and 1 is turned away.
  if (pane < 0 || pane > 1) return;
  HBRUSH brush = CreateSolidBrush(panes_[pane].background);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  SetBkMode(item->hDC, TRANSPARENT);
  RECT text = item->rcItem;
  DrawText(item->hDC, panes_[pane].text, panes_[pane].text.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
