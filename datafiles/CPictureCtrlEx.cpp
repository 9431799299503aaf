/*
 * Paints its whole client area itself from the picture in m_Picture and a background colour.
 * OnPaint hands the update rectangle to Paint, which draws tiles, one placed picture or plain
 * colour, with rectangles from two static functions that read no window state. The setters store a
 * field and invalidate, so a change shows at the next paint message.
 */
#include "datafiles/CPictureCtrlEx.h"

#include "mfc/MessageMap.h"

BEGIN_MESSAGE_MAP(CPictureCtrlEx, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CPictureCtrlEx::SetBackColor(COLORREF colour) {
  m_crBackColor = colour;
  Invalidate();
}

void CPictureCtrlEx::SetDrawMode(int mode) {
  m_nDrawMode = mode;
  Invalidate();
}

void CPictureCtrlEx::SetReservedMode(int mode) {
  m_nReservedMode = mode;
  Invalidate();
}

CRect CPictureCtrlEx::PictureRect(int mode, const CSize& client, const CSize& picture) {
  CSize size = picture;
  switch (mode) {
    case drawCentre:
      break;
    // The smaller ratio keeps the proportions and lets the picture fill the client along one axis:
    // 400x100 in a 200x100 client gets min(1.0, 0.5), becomes 200x50 and lands at (0, 25). Both
    // picture sides must be non-zero, which Paint checks before it calls.
    case drawFit: {
      const float scale = std::min(static_cast<float>(client.cy) / static_cast<float>(picture.cy),
                                   static_cast<float>(client.cx) / static_cast<float>(picture.cx));
      size = CSize(static_cast<int>(static_cast<float>(picture.cx) * scale),
                   static_cast<int>(static_cast<float>(picture.cy) * scale));
      break;
    }
    default:
      return CRect(CPoint(0, 0), client);
  }
  // A centred picture wider than the client gets a negative corner and is cut equally on both
  // sides: 160 in 100 starts at -30.
  const CPoint corner((client.cx - size.cx) / 2, (client.cy - size.cy) / 2);
  return CRect(corner, size);
}

std::vector<CRect> CPictureCtrlEx::TileRects(const CSize& client, const CSize& picture, const CRect& update) {
  std::vector<CRect> tiles;
  // A zero width or height would never advance the loops below.
  if (picture.cx <= 0 || picture.cy <= 0) return tiles;
  for (int y = 0; y < client.cy; y += picture.cy) {
    for (int x = 0; x < client.cx; x += picture.cx) {
      const CRect tile(CPoint(x, y), picture);
      CRect meeting;
      if (meeting.IntersectRect(&tile, &update)) tiles.push_back(tile);
    }
  }
  return tiles;
}

void CPictureCtrlEx::Paint(CDC* dc, const CRect& update) {
  CRect client;
  GetClientRect(&client);
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&client);
  const CSize picture = m_Picture.GetSize(dc);
  if (!m_Picture.HasPicture() || picture.cx <= 0 || picture.cy <= 0) {
    dc->FillSolidRect(&client, m_crBackColor);
  } else if (m_nDrawMode == drawTile) {
    for (const CRect& tile : TileRects(client.Size(), picture, update)) m_Picture.Render(dc, tile);
  } else {
    const CRect target = PictureRect(m_nDrawMode, client.Size(), picture);
    // The background only around the picture, so that it never flickers.
    const int inner = dc->SaveDC();
    // The exclusion must be undone before Render, or the picture's own area would stay clipped
    // out.
    dc->ExcludeClipRect(&target);
    dc->FillSolidRect(&update, m_crBackColor);
    dc->RestoreDC(inner);
    CRect meeting;
    if (meeting.IntersectRect(&target, &update)) m_Picture.Render(dc, target);
  }
  dc->RestoreDC(saved);
}

void CPictureCtrlEx::OnPaint() {
  PAINTSTRUCT paint{};
  const HDC hdc = ::BeginPaint(m_hWnd, &paint);
  // Without a surface to draw on (no display) there is nothing to paint.
  if (hdc) Paint(CDC::FromHandle(hdc), CRect(paint.rcPaint));
  ::EndPaint(m_hWnd, &paint);
}

// Leaves the background to Paint; erasing here first would make the picture flicker.
BOOL CPictureCtrlEx::OnEraseBkgnd(CDC*) { return FALSE; }

void CPictureCtrlEx::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  const int id = GetDlgCtrlID();
  // The control's ID doubles as the resource number. A picture loaded beforehand is kept, and
  // m_bAutoLoad counts only if set before the window is attached.
  if (!m_bAutoLoad || id <= 0 || m_Picture.HasPicture()) return;
  Invalidate();
  m_Picture.LoadFromResource(static_cast<UINT>(id));
}

void CPictureCtrlEx::OnLButtonDown(UINT nFlags, CPoint point) {
  CStatic::OnLButtonDown(nFlags, point);
  CWnd* parent = GetParent();
  if (!m_bForwardMouse || !parent) return;
  if (m_bCaptionDrag) {
    parent->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  } else {
    parent->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
  }
}

void CPictureCtrlEx::OnRButtonDown(UINT nFlags, CPoint point) {
  CStatic::OnRButtonDown(nFlags, point);
  CWnd* parent = GetParent();
  if (!m_bForwardMouse || !parent) return;
  // WM_CONTEXTMENU carries screen coordinates, while the click arrives in client coordinates.
  ClientToScreen(&point);
  parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}
