#include "gdi/WindowSurface.h"

#include <cairo.h>

#include <unordered_map>

#include "gdi/ControlPaint.h"
#include "gdi/DeviceContext.h"
#include "win32/DisplayHooks.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace gdi {
namespace {

struct WindowRecord {
  cairo_surface_t* surface = nullptr;
  Region update;

  // The client area in window coordinates when the window last painted.
  RECT client{};
  WindowRecord() = default;
  WindowRecord(const WindowRecord&) = delete;
  WindowRecord& operator=(const WindowRecord&) = delete;
  ~WindowRecord() {
    if (surface) cairo_surface_destroy(surface);
  }
};

struct Records {
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> byWindow;
  size_t sweptAt = 64;
};

// Everything here is guarded by the window system's lock: the paint hooks
// arrive holding it, and it is recursive.
Records& SurfaceRecords() {
  static Records* records = new Records;  // outlives windows destroyed at exit
  return *records;
}

// The record of a live window, made on first use.
WindowRecord& RecordOf(HWND hwnd) {
  Records& records = SurfaceRecords();
  if (!records.byWindow.count(hwnd)) {
    SweepDestroyedWindows(records.byWindow, records.sweptAt);
    records.byWindow[hwnd] = std::make_unique<WindowRecord>();
  }
  return *records.byWindow[hwnd];
}

WindowRecord* FindRecord(HWND hwnd) {
  auto& records = SurfaceRecords().byWindow;
  const auto it = records.find(hwnd);
  return it == records.end() ? nullptr : it->second.get();
}

SIZE SizeOf(const RECT& r) { return SIZE{std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top)}; }

// A transparent surface of the new size with the old pixels in its top-left
// corner.
cairo_surface_t* Resized(cairo_surface_t* old, SIZE size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  if (old) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, old, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(old);
  }
  return surface;
}

cairo_surface_t* ScreenSurface() {
  static cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, GetSystemMetrics(SM_CXSCREEN),
                                                              GetSystemMetrics(SM_CYSCREEN));
  return screen;
}

}  // namespace

cairo_surface_t* WindowSurface(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  auto window = win32::LookupWindow(hwnd);
  if (!window || win32::IsRootWindow(hwnd)) return nullptr;
  WindowRecord& record = RecordOf(hwnd);
  const SIZE size = SizeOf(window->rect);
  if (!record.surface || cairo_image_surface_get_width(record.surface) != size.cx ||
      cairo_image_surface_get_height(record.surface) != size.cy)
    record.surface = Resized(record.surface, size);
  return cairo_surface_reference(record.surface);
}

cairo_surface_t* ExistingWindowSurface(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  WindowRecord* record = FindRecord(hwnd);
  return record && record->surface ? cairo_surface_reference(record->surface) : nullptr;
}

void ClearFormerClientArea(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  WindowRecord* record = FindRecord(hwnd);
  if (!record) record = &RecordOf(hwnd);
  RECT client{}, window{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  if (record->surface && !IsRectEmpty(&record->client) && !EqualRect(&record->client, &client)) {
    Region left(record->client);
    left.Subtract(Region(client));
    cairo_t* cr = cairo_create(record->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const RECT& r : left.Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  record->client = client;
}

void AddToUpdateRegion(HWND hwnd, const RECT& area) {
  std::lock_guard lock(win32::UserLock());
  RecordOf(hwnd).update.Unite(Region(area));
}

RECT RemoveFromUpdateRegion(HWND hwnd, const RECT* area) {
  std::lock_guard lock(win32::UserLock());
  WindowRecord* record = FindRecord(hwnd);
  if (!record) return RECT{};
  if (area)
    record->update.Subtract(Region(*area));
  else
    record->update = Region();
  return record->update.IsEmpty() ? RECT{} : record->update.Box();
}

Region UpdateRegionOf(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  WindowRecord* record = FindRecord(hwnd);
  return record ? record->update : Region();
}

Region TakeUpdateRegion(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  WindowRecord* record = FindRecord(hwnd);
  if (!record) return Region();
  Region taken = std::move(record->update);
  record->update = Region();
  return taken;
}

namespace {

HDC HandOut(HDC hdc, HWND hwnd) {
  if (auto dc = LookupDc(hdc)) dc->HandOut(hwnd);
  return hdc;
}

}  // namespace

HDC MakeWindowDc(HWND hwnd, bool client) {
  if (!hwnd) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return HandOut(CreateDcForSurface(ScreenSurface(), POINT{0, 0}, screen), nullptr);
  }
  cairo_surface_t* surface = WindowSurface(hwnd);
  if (!surface) return nullptr;
  RECT area{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  {
    std::lock_guard lock(win32::UserLock());
    if (client) {
      if (auto window = win32::LookupWindow(hwnd)) area = win32::ClientRectOf(*window);
    }
  }
  HDC hdc = CreateDcForSurface(surface, POINT{area.left, area.top}, area);
  cairo_surface_destroy(surface);
  return HandOut(hdc, hwnd);
}

}  // namespace gdi

// What is drawn through these is no painter's, which then draws all of the
// window at its next paint.
HDC GetDC(HWND hwnd) {
  if (hwnd) gdi::ForgetKeptEditPaint(hwnd);
  return gdi::MakeWindowDc(hwnd, true);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd) gdi::ForgetKeptEditPaint(hwnd);
  return gdi::MakeWindowDc(hwnd, false);
}

HWND WindowFromDC(HDC hdc) {
  auto dc = gdi::LookupDc(hdc);
  return dc && dc->HandedOut() ? dc->Window() : nullptr;
}

// Only a DC handed out for a window is given back. What it drew, outside
// any paint, goes to the screen now, as a paint's drawing does at its end.
int ReleaseDC(HWND, HDC hdc) {
  auto dc = gdi::LookupDc(hdc);
  if (!dc || !dc->HandedOut()) return 0;
  const HWND window = dc->Window();
  const bool drawn = dc->Drawn() > 0;
  dc.reset();
  const int released = DeleteDC(hdc) ? 1 : 0;
  if (drawn && window && IsWindow(window)) {
    // The whole window, frame included, in client coordinates: the DC may
    // have been the window's own.
    RECT area{};
    GetWindowRect(window, &area);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    OffsetRect(&area, -client.x, -client.y);
    win32::NotifyPainted(window, area);
  }
  return released;
}
