// Regions and the clip region of a DC. Region coordinates are device
// pixels; the clip calls that take rectangles take logical ones.
#include "gdi/Painter.h"
#include "gdi/Stock.h"

using namespace gdi;

namespace {

std::shared_ptr<RegionObject> LookupRegion(HRGN handle) { return LookupAs<RegionObject>(handle); }

HRGN MakeRegion(Region region) { return Make<HRGN, RegionObject>(std::move(region)); }

// Rates what the DC really shows, not the clip alone, so a clip that misses the visible area gives
// NULLREGION.
int ClipComplexity(const DeviceContext& dc) { return dc.DeviceVisible().Complexity(); }

// Combines the DC's clip with `region` (device coordinates) by an RGN_ mode.
int CombineClip(DeviceContext& dc, const Region* region, int mode) {
  // No value means that no clip is set, which is not the same as a clip that is an empty region.
  std::optional<Region>& clip = dc.State().clip;
  // Without a region only RGN_COPY has a meaning: it removes the clip.
  if (mode == RGN_COPY || !region) {
    if (region) {
      clip = *region;
    } else if (mode == RGN_COPY) {
      clip.reset();
    } else {
      return ERROR;
    }
    return ClipComplexity(dc);
  }
  // With no clip set, the visible area stands in for it, so that RGN_DIFF has something to cut
  // from. The result is then stored as a clip of its own. Working on a copy leaves the old clip
  // untouched when the mode is unknown.
  Region current = clip ? *clip : dc.DeviceVisible();
  switch (mode) {
    case RGN_AND: current.Intersect(*region); break;
    case RGN_OR: current.Unite(*region); break;
    case RGN_XOR: current.Xor(*region); break;
    case RGN_DIFF: current.Subtract(*region); break;
    default: return ERROR;
  }
  clip = std::move(current);
  return ClipComplexity(dc);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return MakeRegion(Region(RECT{left, top, right, bottom})); }

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return MakeRegion(Region::Ellipse(RECT{left, top, right, bottom}));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return MakeRegion(Region::RoundRect(RECT{left, top, right, bottom}, width, height));
}

// Fewer than three points still give a handle, to an empty region; only a null array or a negative
// count gives null.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  return MakeRegion(Region::Polygon(std::vector<POINT>(points, points + count), fillMode));
}

int CombineRgn(HRGN dest, HRGN first, HRGN second, int mode) {
  auto target = LookupRegion(dest);
  auto a = LookupRegion(first);
  // RGN_COPY ignores the second handle, so it may be null; using `a` in its place lets the check
  // below pass.
  auto b = mode == RGN_COPY ? a : LookupRegion(second);
  if (!target || !a || !b) return ERROR;
  // The result is built apart from its sources, so `dest` may be the same handle as `first` or
  // `second`, and it keeps its old contents if the mode is unknown.
  Region result = a->region;
  switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: result.Intersect(b->region); break;
    case RGN_OR: result.Unite(b->region); break;
    case RGN_XOR: result.Xor(b->region); break;
    case RGN_DIFF: result.Subtract(b->region); break;
    default: return ERROR;
  }
  target->region = std::move(result);
  return target->region.Complexity();
}

// Replaces the contents behind an existing handle, which stays valid for whoever holds it.
BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = LookupRegion(handle);
  if (!region) return FALSE;
  region->region = Region(RECT{left, top, right, bottom});
  return TRUE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = LookupRegion(handle);
  if (!region) return ERROR;
  region->region.Translate(dx, dy);
  return region->region.Complexity();
}

int GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = LookupRegion(handle);
  if (!region || !rect) return ERROR;
  *rect = region->region.Box();
  return region->region.Complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = LookupRegion(handle);
  return region && region->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  auto region = LookupRegion(handle);
  return region && rect && region->region.Overlaps(*rect) ? TRUE : FALSE;
}

// A handle that does not resolve equals nothing, not even itself.
BOOL EqualRgn(HRGN first, HRGN second) {
  auto a = LookupRegion(first);
  auto b = LookupRegion(second);
  return a && b && a->region == b->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brush) {
  auto dc = LookupDc(hdc);
  auto region = LookupRegion(handle);
  auto fill = ResolveBrush(brush);
  if (!dc || !region || !fill) return FALSE;
  Painter painter(*dc);
  // `region` holds a shared reference during the loop, which keeps the rectangles being read in
  // place alive. An empty region paints nothing and still succeeds.
  for (const RECT& r : region->region.EachRect()) painter.FillRect(r, *fill);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN handle) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // The selected brush's own address is passed as its handle. FillRgn checks the region handle.
  return FillRgn(hdc, handle, reinterpret_cast<HBRUSH>(dc->State().brush.get()));
}

// The frame is the region less itself shifted by the frame width in each
// direction.
BOOL FrameRgn(HDC hdc, HRGN handle, HBRUSH brush, int width, int height) {
  auto region = LookupRegion(handle);
  if (!region) return FALSE;
  Region inner = region->region;
  // Pixels that survive the four shifts lie at least the frame width from each side. A 10 by 10
  // square with width 2 and height 1 leaves x in [2, 8) and y in [1, 9) as `inner`. A width of 0
  // gives no left or right frame, and the sign makes no difference, as both directions are tried.
  for (const POINT shift : {POINT{width, 0}, POINT{-width, 0}, POINT{0, height}, POINT{0, -height}}) {
    Region moved = region->region;
    moved.Translate(shift.x, shift.y);
    inner.Intersect(moved);
  }
  Region frame = region->region;
  frame.Subtract(inner);
  // FillRgn takes a handle, so the frame gets one for the length of the call; it is deleted
  // whether or not the fill succeeds.
  HRGN temporary = MakeRegion(std::move(frame));
  const BOOL done = FillRgn(hdc, temporary, brush);
  DeleteObject(temporary);
  return done;
}

BOOL InvertRgn(HDC hdc, HRGN handle) {
  auto region = LookupRegion(handle);
  if (!region) return FALSE;
  // The rectangles of a region do not overlap, so no pixel is inverted twice, which would restore
  // it. On a failure, those already inverted stay so.
  for (const RECT& r : region->region.EachRect())
    if (!InvertRect(hdc, &r)) return FALSE;
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
  auto dc = LookupDc(hdc);
  if (!dc) return ERROR;
  auto region = LookupRegion(handle);
  // A null handle may mean "remove the clip", but one that fails to resolve must not be taken for
  // it.
  if (handle && !region) return ERROR;
  return CombineClip(*dc, region ? &region->region : nullptr, mode);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDc(hdc);
  if (!dc) return ERROR;
  const Region area(dc->ToDeviceRect(RECT{left, top, right, bottom}));
  return CombineClip(*dc, &area, RGN_AND);
}

// If no clip was set, this leaves one: the visible area less the rectangle.
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDc(hdc);
  if (!dc) return ERROR;
  const Region area(dc->ToDeviceRect(RECT{left, top, right, bottom}));
  return CombineClip(*dc, &area, RGN_DIFF);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  auto dc = LookupDc(hdc);
  if (!dc) return ERROR;
  if (dc->State().clip) {
    // The offset is in logical units. Converting two points and taking the difference drops the
    // origin and keeps the scale: at scale 2 and origin 100, dx = 5 maps 0 to 100 and 5 to 110, a
    // shift of 10 pixels.
    const POINT a = dc->ToDevice(POINT{0, 0}), b = dc->ToDevice(POINT{dx, dy});
    dc->State().clip->Translate(b.x - a.x, b.y - a.y);
  }
  return ClipComplexity(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return ERROR;
  const Region visible = dc->DeviceVisible();
  const RECT box = visible.Box();
  // A mapping with a flipped axis swaps the converted corners, so they are sorted again below.
  const POINT a = dc->ToLogical(POINT{box.left, box.top}), b = dc->ToLogical(POINT{box.right, box.bottom});
  *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return visible.Complexity();
}

// Answers -1 for a bad handle, 0 when no clip is set (the region is left as it was) and 1 when the
// clip was copied. The copy is in device pixels, so it can go back through SelectClipRgn
// unchanged.
int GetClipRgn(HDC hdc, HRGN handle) {
  auto dc = LookupDc(hdc);
  auto region = LookupRegion(handle);
  if (!dc || !region) return -1;
  if (!dc->State().clip) return 0;
  region->region = *dc->State().clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const POINT p = dc->ToDevice(POINT{x, y});
  return dc->DeviceVisible().Contains(p.x, p.y) ? TRUE : FALSE;
}

// One visible pixel of the rectangle is enough.
BOOL RectVisible(HDC hdc, const RECT* rect) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  return dc->DeviceVisible().Overlaps(dc->ToDeviceRect(*rect)) ? TRUE : FALSE;
}
