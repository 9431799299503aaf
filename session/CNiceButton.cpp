#include "session/CNiceButton.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "mfc/CWinApp.h"
#include "mfc/CBitmap.h"
#include "mfc/CDC.h"
#include "win32/CtlConstants.h"

BEGIN_MESSAGE_MAP(CNiceButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CNiceButton::CNiceButton() { m_brushFace.CreateSolidBrush(RGB(0, 0, 0)); }

CNiceButton::~CNiceButton() { delete m_pFont; }

void CNiceButton::SetLook(const LOGFONT* font, COLORREF faceColor, COLORREF textColor, UINT bitmapId,
                          bool stretchBitmap) {
  if (font == nullptr) return;
  delete m_pFont;
  m_pFont = new CFont;
  m_pFont->CreateFontIndirect(font);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), TRUE);
  m_crFace = faceColor;
  m_brushFace.DeleteObject();
  m_brushFace.CreateSolidBrush(faceColor);
  m_crText = textColor;
  m_nBitmapId = static_cast<WORD>(bitmapId);
  m_bStretchBitmap = stretchBitmap;
}

void CNiceButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bPressed = true;
  Invalidate(TRUE);
  Default();
}

void CNiceButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bPressed = false;
  Invalidate(TRUE);
  Default();
}

void CNiceButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const int saved = dc->SaveDC();
  const int cx = ::GetSystemMetrics(SM_CXBORDER);
  const int cy = ::GetSystemMetrics(SM_CYBORDER);
  CRect item(drawItem->rcItem);
  CRect inner = item;
  inner.DeflateRect(2 * cx, 2 * cy);

  dc->SetBkMode(m_nBitmapId != 0 ? TRANSPARENT : OPAQUE);
  dc->SetBkColor(m_crFace);
  const bool grey = (drawItem->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  dc->SetTextColor(grey ? ::GetSysColor(COLOR_GRAYTEXT) : m_crText);
  CString caption;
  GetWindowText(caption);

  CRect face;
  GetClientRect(&face);
  face.DeflateRect(2, 2);
  const CPoint pressOffset = m_bPressed ? CPoint(cx, cy) : CPoint(0, 0);
  dc->DrawEdge(&item, m_bPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
  item.OffsetRect(pressOffset);
  dc->FillRect(&face, &m_brushFace);
  if (m_nBitmapId != 0) DrawBitmap(*dc, item, inner, pressOffset);
  dc->DrawText(caption, &item, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  dc->RestoreDC(saved);
}

// The bitmap is read from the program's resources at every paint, as the
// button has no other state to keep it in step with.
void CNiceButton::DrawBitmap(CDC& dc, const CRect& item, const CRect& inner, CPoint pressOffset) const {
  const auto handle = static_cast<HBITMAP>(
      ::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_nBitmapId), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (handle == nullptr) return;
  CBitmap bitmap;
  bitmap.Attach(handle);
  BITMAP info{};
  bitmap.GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* previous = memory.SelectObject(&bitmap);
  const int cx = ::GetSystemMetrics(SM_CXBORDER);
  const int cy = ::GetSystemMetrics(SM_CYBORDER);
  if (m_bStretchBitmap) {
    dc.StretchBlt(pressOffset.x, pressOffset.y, item.Width() - cx, item.Height() - cy, &memory, 0, 0, info.bmWidth,
                  info.bmHeight, SRCCOPY);
  } else {
    // Centred at its own size; a bitmap larger than the face shows its
    // middle, starting two border widths inside the frame.
    int sourceX = 0;
    int left = (inner.Width() - info.bmWidth) / 2 + cx;
    if (left < 2 * cx) {
      sourceX = (info.bmWidth - inner.Width()) / 2;
      left = 2 * cx;
    }
    int sourceY = 0;
    int top = (inner.Height() - info.bmHeight) / 2 + cy;
    if (top < 2 * cy) {
      sourceY = (info.bmHeight - inner.Height()) / 2;
      top = 2 * cy;
    }
    const int x = left + cx + pressOffset.x;
    const int y = top + cy + pressOffset.y;
    const int width = std::min<int>(info.bmWidth, inner.Width() - x - pressOffset.x);
    const int height = std::min<int>(info.bmHeight, inner.Height() - y - pressOffset.y);
    dc.BitBlt(x, y, width, height, &memory, sourceX, sourceY, SRCCOPY);
  }
  memory.SelectObject(previous);
}
