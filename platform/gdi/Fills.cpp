// Rectangles: fills, frames, inversion, focus rectangles and 3-D edges.
#include "gdi/Painter.h"
#include "gdi/Stock.h"

using namespace gdi;

namespace gdi {

std::shared_ptr<Brush> ResolveBrush(HBRUSH handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // Callers may pass a system colour index plus one in place of a handle, so COLOR_WINDOW + 1,
  // which is 6, selects index 5. Zero is not in this range and goes to the normal lookup.
  if (value > 0 && value <= COLOR_MENUBAR + 1) return SysColorBrush(static_cast<int>(value - 1));
  return LookupAs<Brush>(handle);
}

}  // namespace gdi

namespace {

void InvertSpan(uint32_t* row, int x0, int x1, int) {
  // Flips the three colour bytes and leaves the top byte alone, so a second pass restores the
  // pixel. The end x1 is not included.
  for (int x = x0; x < x1; ++x) row[x] ^= 0x00FFFFFFu;
}

// One 1-pixel edge line in `color`: a row or a column of `r`.
void FillLine(Painter& painter, LONG l, LONG t, LONG r, LONG b, COLORREF color) {
  // The right and bottom limits are exclusive, as in a RECT, so callers pass start + 1 for the
  // thin direction.
  painter.FillRect(RECT{l, t, r, b}, color);
}

// The top and left lines share one colour, the bottom and right lines the other.
struct EdgeColors {
  COLORREF topLeft, bottomRight;
};

// Colours of one ring of a 3-D edge: raised rings are light at the top
// left, sunken ones dark.
EdgeColors RingColors(UINT edge, UINT flags, bool outer) {
  // Each ring has its own raised bit in edge, so the outer ring may be raised while the inner one
  // is sunken.
  const UINT raised = outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
  // BF_MONO is tested before BF_FLAT and wins if both are set. Either one gives the ring a single
  // colour and ignores whether it is raised or sunken.
  if (flags & BF_MONO) return {GetSysColor(outer ? COLOR_WINDOWFRAME : COLOR_WINDOW), GetSysColor(outer ? COLOR_WINDOWFRAME : COLOR_WINDOW)};
  if (flags & BF_FLAT) return {GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE), GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE)};
  const bool soft = (flags & BF_SOFT) != 0;
  if (edge & raised) {
    if (outer) return {GetSysColor(soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)};
  }
  // A ring without its raised bit counts as sunken, so the caller must first check that the ring
  // was asked for at all. BF_SOFT has no effect on these colours.
  if (outer) return {GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
  return {GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// Draws one ring on the outer pixels of `r` and shrinks `r` past it. The
// bottom and right lines own the far corners.
void DrawRing(Painter& painter, RECT& r, EdgeColors colors, UINT flags) {
  // After an outer ring a tiny rectangle may have no pixels left, and then the inner ring draws
  // nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (flags & BF_TOP) FillLine(painter, r.left, r.top, r.right, r.top + 1, colors.topLeft);
  if (flags & BF_LEFT) FillLine(painter, r.left, r.top, r.left + 1, r.bottom, colors.topLeft);
  if (flags & BF_BOTTOM) FillLine(painter, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
  if (flags & BF_RIGHT) FillLine(painter, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
  // Shrinks just the sides that were drawn, so the next ring and the middle reach right up to an
  // open side. With four sides, 0 to 10 becomes 1 to 9.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = LookupDc(hdc);
  auto fill = ResolveBrush(brush);
  if (!dc || !rect || !fill) return FALSE;
  Painter painter(*dc);
  // The shared pointer in fill keeps the brush alive while it is used, whether it came from a
  // handle or from a system colour.
  painter.FillRect(dc->ToDeviceRect(*rect), *fill);
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = LookupDc(hdc);
  auto fill = ResolveBrush(brush);
  if (!dc || !rect || !fill) return FALSE;
  const RECT r = dc->ToDeviceRect(*rect);
  // An empty rectangle counts as success with nothing drawn.
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Painter painter(*dc);
  painter.FillRect(RECT{r.left, r.top, r.right, r.top + 1}, *fill);
  painter.FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, *fill);
  // The sides leave out the first and last rows, which the two lines above have already filled.
  // The frame is one device pixel wide whatever the scale of the DC.
  painter.FillRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *fill);
  painter.FillRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *fill);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  Painter painter(*dc);
  // Spans are inverted in place, so calling this twice with the same rectangle restores the
  // picture.
  painter.ForEachSpan(dc->ToDeviceRect(*rect), InvertSpan);
  return TRUE;
}

// Inverts every other pixel of a one-pixel frame, so drawing the same
// rectangle twice leaves no trace.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  const RECT r = dc->ToDeviceRect(*rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Painter painter(*dc);
  // The dots are counted from the painter's origin, so the pattern depends on the position within
  // the DC and not on where the DC lies on its surface.
  const POINT o = painter.Origin();
  auto dotted = [&](uint32_t* row, int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x)
      if (((x - o.x) + (y - o.y)) % 2 == 0) row[x] ^= 0x00FFFFFFu;
  };
  painter.ForEachSpan(RECT{r.left, r.top, r.right, r.top + 1}, dotted);
  // In a rectangle one pixel high, the top and bottom rows are the same, and inverting them twice
  // would erase the dots just drawn. The width test below does the same for the two sides, which
  // also skip the corners.
  if (r.bottom - r.top > 1) painter.ForEachSpan(RECT{r.left, r.bottom - 1, r.right, r.bottom}, dotted);
  painter.ForEachSpan(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, dotted);
  if (r.right - r.left > 1) painter.ForEachSpan(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, dotted);
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->ToDeviceRect(*rect);
  {
    Painter painter(*dc);
    // The outer ring has to come first, because DrawRing moves r inwards and the inner ring and
    // the middle use what remains.
    if (edge & BDR_OUTER) DrawRing(painter, r, RingColors(edge, flags, true), flags);
    if (edge & BDR_INNER) DrawRing(painter, r, RingColors(edge, flags, false), flags);
    if (flags & BF_MIDDLE)
      painter.FillRect(r, GetSysColor(flags & (BF_MONO | BF_FLAT) ? COLOR_WINDOW : COLOR_BTNFACE));
  }
  // Hands back the area inside the edge in logical units; without this flag the caller's rectangle
  // is not changed.
  if (flags & BF_ADJUST) {
    const POINT topLeft = dc->ToLogical(POINT{r.left, r.top});
    const POINT bottomRight = dc->ToLogical(POINT{r.right, r.bottom});
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  return TRUE;
}
