// Update regions by region, RedrawWindow, and rendering a window tree.
#include <cairo.h>

#include <optional>
#include <vector>

#include "gdi/NonClient.h"
#include "gdi/Painter.h"
#include "gdi/PixelCopy.h"
#include "gdi/WindowSurface.h"
#include "win32/Message.h"
#include "win32/UserCaret.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace gdi {
namespace {

std::vector<RECT> RectsOf(HRGN region) {
  auto object = LookupAs<RegionObject>(region);
  return object ? object->region.Rects() : std::vector<RECT>{};
}

// Children from the bottom of the z-order up, the order they are drawn in,
// read from the window tree at once (a screen has a hundred of them).
std::vector<HWND> ChildrenBottomUp(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  const win32::WindowPtr window = win32::LookupWindow(hwnd);
  if (!window) return {};
  return {window->children.rbegin(), window->children.rend()};
}

// With the window system's lock held: each child before its own children.
void AddDescendants(const win32::Window& window, std::vector<HWND>& all) {
  for (auto child = window.children.rbegin(); child != window.children.rend(); ++child) {
    all.push_back(*child);
    if (const win32::WindowPtr below = win32::LookupWindow(*child)) AddDescendants(*below, all);
  }
}

// Into `all`, emptied first.
void Descendants(HWND hwnd, std::vector<HWND>& all) {
  all.clear();
  std::lock_guard lock(win32::UserLock());
  if (const win32::WindowPtr window = win32::LookupWindow(hwnd)) AddDescendants(*window, all);
}

// Sends WM_PAINT when the window has something to paint, visible or not.
void PaintIfNeeded(HWND hwnd) {
  if (!GetUpdateRect(hwnd, nullptr, FALSE)) return;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  ValidateRect(hwnd, nullptr);
}

void ApplyToOne(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  const BOOL erase = (flags & RDW_ERASE) ? TRUE : FALSE;
  if (flags & RDW_INVALIDATE) {
    if (region)
      InvalidateRgn(hwnd, region, erase);
    else
      InvalidateRect(hwnd, rect, erase);
  } else if (flags & RDW_VALIDATE) {
    if (region)
      ValidateRgn(hwnd, region);
    else
      ValidateRect(hwnd, rect);
  }
}

SIZE WindowSize(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Where a child's window rectangle starts, relative to its parent's client
// area.
POINT PlaceInParent(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  return POINT{r.left - origin.x, r.top - origin.y};
}

// Copies the surface's pixels into the visible part of `area` (device
// coordinates, the surface's corner at `at`) as long as every one of them
// is opaque, where copying gives what blending would. False at the first
// pixels that are not, or at a run the surface does not cover: the pixels
// copied by then hold their final values, the rest is left for a blend.
// Each block of pixels is checked just before it is copied, so its pixels
// are read from memory once.
bool CopyIfOpaque(Painter& painter, cairo_surface_t* surface, POINT at, const RECT& area) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const POINT origin = painter.Origin();
  bool opaque = true;
  painter.ForEachSpan(area, [&](uint32_t* row, int left, int right, int y) {
    const int sx = left - origin.x - at.x, sy = y - origin.y - at.y;
    if (!opaque || sx < 0 || sy < 0 || sy >= height || sx + (right - left) > width) {
      opaque = false;
      return;
    }
    const auto* source = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * sy) + sx;
    opaque = CopyWhileOpaque(row + left, source, right - left) == right - left;
  });
  return opaque;
}

// The one opaque pixel the surface holds in the visible part of `area`,
// if it holds one alone; the look stops at the first other pixel.
std::optional<uint32_t> OnePixelWhere(Painter& painter, cairo_surface_t* surface, POINT at, const RECT& area) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const POINT origin = painter.Origin();
  std::optional<uint32_t> pixel;
  bool alone = true;
  painter.ForEachSpan(area, [&](uint32_t*, int left, int right, int y) {
    const int sx = left - origin.x - at.x, sy = y - origin.y - at.y;
    if (!alone || sx < 0 || sy < 0 || sy >= height || sx + (right - left) > width) {
      alone = false;
      return;
    }
    if (right <= left) return;
    const auto* source = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * sy) + sx;
    const std::optional<uint32_t> run = OnePixelOf(source, right - left);
    alone = run && (!pixel || *run == *pixel);
    if (!pixel) pixel = run;
  });
  return alone && pixel && (*pixel >> 24) == 0xFF ? pixel : std::nullopt;
}

// A window's pixels over what lies under it. Where all of them are opaque
// (a control or a graph that paints its whole area) blending them gives
// the pixels themselves: they are copied, at a third of the cost. Blending
// after a copy that stopped short gives the same pixels again where it
// copied (an opaque pixel over anything is itself).
void BlitSurface(HWND hwnd, DeviceContext& dc, POINT at, const RECT& visible) {
  cairo_surface_t* surface = ExistingWindowSurface(hwnd);
  if (!surface) return;
  {
    Painter painter(dc);
    cairo_surface_flush(surface);
    const bool separate = dc.Surface() != surface;
    if (!painter.Empty() && !(separate && CopyIfOpaque(painter, surface, at, visible))) {
      cairo_t* cr = painter.Cr();
      cairo_rectangle(cr, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top);
      cairo_clip(cr);
      cairo_set_source_surface(cr, surface, at.x, at.y);
      cairo_paint(cr);
    }
  }
  cairo_surface_destroy(surface);
}

// The thread's caret shows inverted over its window's client area. True
// when it shows; with a null `hdc`, nothing is drawn.
bool DrawCaret(HWND hwnd, HDC hdc, const RECT& client, const RECT& visible) {
  const win32::CaretState caret = win32::CurrentCaret();
  if (caret.owner != hwnd || !caret.visible) return false;
  RECT r = caret.rect;
  OffsetRect(&r, client.left, client.top);
  if (!IntersectRect(&r, &r, &visible)) return false;
  if (!hdc) return true;
  DPtoLP(hdc, reinterpret_cast<POINT*>(&r), 2);
  InvertRect(hdc, &r);
  return true;
}

// Draws a window at `at` (device coordinates of the DC), never outside
// `clip`, then its visible children inside its client area. With
// `ownPixelsShown`, the window's own opaque pixels are in the DC already,
// hiding its frame. True when anything was drawn; with a null `hdc`,
// nothing is, and the answer tells whether anything would be.
bool ComposeTree(HWND hwnd, DeviceContext& dc, HDC hdc, POINT at, const RECT& clip, bool ownPixelsShown = false) {
  const SIZE size = WindowSize(hwnd);
  const RECT box{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT visible;
  if (!IntersectRect(&visible, &box, &clip)) return false;
  if (!hdc && !ownPixelsShown) return true;
  if (!ownPixelsShown) {
    DrawNonClient(hwnd, hdc, at, visible);
    BlitSurface(hwnd, dc, at, visible);
  }
  POINT clientOrigin{0, 0};
  ClientToScreen(hwnd, &clientOrigin);
  RECT client{}, windowRect{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &windowRect);
  OffsetRect(&client, at.x + clientOrigin.x - windowRect.left, at.y + clientOrigin.y - windowRect.top);
  RECT inside;
  if (!IntersectRect(&inside, &client, &visible)) return !ownPixelsShown;
  bool drawn = DrawCaret(hwnd, hdc, client, inside) || !ownPixelsShown;
  for (HWND child : ChildrenBottomUp(hwnd)) {
    if (drawn && !hdc) break;
    if (!(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE)) continue;
    const POINT place = PlaceInParent(child, hwnd);
    drawn = ComposeTree(child, dc, hdc, POINT{client.left + place.x, client.top + place.y}, inside) || drawn;
  }
  return drawn;
}

}  // namespace

bool ComposeWindow(HWND hwnd, HDC hdc, int x, int y) {
  auto dc = LookupDc(hdc);
  if (!dc || !IsWindow(hwnd)) return false;
  const RECT all = dc->DeviceVisible().Box();
  const POINT at = dc->ToDevice(POINT{x, y});
  ComposeTree(hwnd, *dc, hdc, at, all);
  return true;
}

// The desktop is filled in only where the window's own pixels do not
// cover everything shown: an opaque window copied over it hides it whole.
// A copy that finds pixels that are not opaque is overwritten by the
// desktop and the blend that follows.
bool ComposeOnDesktop(HWND hwnd, HDC hdc, std::optional<uint32_t>* solid) {
  if (solid) solid->reset();
  auto dc = LookupDc(hdc);
  if (!dc || !IsWindow(hwnd)) return false;
  const POINT at = dc->ToDevice(POINT{0, 0});
  const RECT all = dc->DeviceVisible().Box();
  bool copied = false;
  if (cairo_surface_t* surface = ExistingWindowSurface(hwnd)) {
    const SIZE size = WindowSize(hwnd);
    RECT shown{};
    const RECT box{at.x, at.y, at.x + size.cx, at.y + size.cy};
    if (IntersectRect(&shown, &box, &all) && EqualRect(&shown, &all) && dc->Surface() != surface) {
      Painter painter(*dc);
      cairo_surface_flush(surface);
      if (solid && !painter.Empty()) {
        *solid = OnePixelWhere(painter, surface, at, all);
        // Nothing of the tree (a child, the caret) over it: left to the caller.
        if (*solid && !ComposeTree(hwnd, *dc, nullptr, at, all, true)) {
          cairo_surface_destroy(surface);
          return true;
        }
        solid->reset();
      }
      copied = !painter.Empty() && CopyIfOpaque(painter, surface, at, all);
    }
    cairo_surface_destroy(surface);
  }
  if (copied) {
    ComposeTree(hwnd, *dc, hdc, at, all, true);
    return true;
  }
  RECT desktop{};
  GetClipBox(hdc, &desktop);
  FillRect(hdc, &desktop, GetSysColorBrush(COLOR_BACKGROUND));
  return ComposeWindow(hwnd, hdc, 0, 0);
}

}  // namespace gdi

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  if (!IsWindow(hwnd)) return FALSE;
  for (const RECT& r : gdi::RectsOf(region)) InvalidateRect(hwnd, &r, erase);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  if (!region) return ValidateRect(hwnd, nullptr);
  if (!IsWindow(hwnd)) return FALSE;
  for (const RECT& r : gdi::RectsOf(region)) ValidateRect(hwnd, &r);
  return TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
  auto target = gdi::LookupAs<gdi::RegionObject>(region);
  if (!target || !IsWindow(hwnd)) return ERROR;
  RECT box{};
  target->region = GetUpdateRect(hwnd, &box, FALSE) ? gdi::UpdateRegionOf(hwnd) : gdi::Region();
  // Without the drawing layer's record the bounding rectangle is all there is.
  if (target->region.IsEmpty() && !IsRectEmpty(&box)) target->region = gdi::Region(box);
  return target->region.Complexity();
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  gdi::ApplyToOne(hwnd, rect, region, flags);
  // The list's room is kept on the thread from redraw to redraw (a screen
  // redraws its hundred windows every block): a redraw moves it out and
  // back, so one inside another (a paint that redraws) makes its own.
  thread_local std::vector<HWND> kept;
  std::vector<HWND> descendants = std::move(kept);
  descendants.clear();
  if (flags & RDW_ALLCHILDREN) gdi::Descendants(hwnd, descendants);
  // The children are invalidated whole: the area names the parent's pixels.
  for (HWND child : descendants) gdi::ApplyToOne(child, nullptr, nullptr, flags);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    gdi::PaintIfNeeded(hwnd);
    for (HWND child : descendants) gdi::PaintIfNeeded(child);
  }
  kept = std::move(descendants);
  return TRUE;
}

HBITMAP RenderWindowToBitmap(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const SIZE size = gdi::WindowSize(hwnd);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy));
  HGDIOBJ old = SelectObject(hdc, bitmap);
  gdi::ComposeOnDesktop(hwnd, hdc);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return bitmap;
}

bool RenderWindowToPng(HWND hwnd, const std::filesystem::path& path) {
  HBITMAP bitmap = RenderWindowToBitmap(hwnd);
  if (!bitmap) return false;
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
  }
  const bool written = gdi::SaveBitmapToPng(bitmap, path);
  DeleteObject(bitmap);
  return written;
}
