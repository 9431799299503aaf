// Device contexts: creation, saved states, attributes and mapping modes.
#include <cairo.h>

#include <cmath>

#include "gdi/DeviceContext.h"

using namespace gdi;

namespace {

// The screen every DC reports, the same one the window system lays
// windows out on.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kDpi = 96;

// Runs `change` on the DC's state and answers the previous value, or
// `failure` for an unknown DC.
template <class T, class Change>
T Exchange(HDC hdc, T failure, Change change) {
  auto dc = LookupDc(hdc);
  if (!dc) return failure;
  return change(dc->State());
}

template <class T>
T Swap(T& slot, T value) {
  T previous = slot;
  slot = value;
  return previous;
}

void Report(LPPOINT out, POINT value) {
  if (out) *out = value;
}

void Report(SIZE* out, SIZE value) {
  if (out) *out = value;
}

}  // namespace

namespace gdi {

HDC CreateDcForSurface(cairo_surface_t* surface, POINT origin, RECT clip) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  return Make<HDC, DeviceContext>(surface, origin, clip);
}

}  // namespace gdi

HDC CreateCompatibleDC(HDC) { return Make<HDC, DeviceContext>(); }

BOOL DeleteDC(HDC hdc) {
  if (!LookupDc(hdc)) return FALSE;
  return Unregister(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
  auto dc = LookupDc(hdc);
  return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int savedDc) {
  auto dc = LookupDc(hdc);
  return dc && dc->Restore(savedDc) ? TRUE : FALSE;
}

BOOL GdiFlush() { return TRUE; }

int GetDeviceCaps(HDC hdc, int index) {
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return kScreenWidth * 254 / (kDpi * 10);
    case VERTSIZE: return kScreenHeight * 254 / (kDpi * 10);
    case HORZRES:
    case DESKTOPHORZRES: return kScreenWidth;
    case VERTRES:
    case DESKTOPVERTRES: return kScreenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case COLORRES: return 24;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
  return Exchange(hdc, CLR_INVALID, [&](DcState& s) { return Swap(s.textColor, c); });
}
COLORREF GetTextColor(HDC hdc) {
  return Exchange(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  return Exchange(hdc, CLR_INVALID, [&](DcState& s) { return Swap(s.bkColor, c); });
}
COLORREF GetBkColor(HDC hdc) {
  return Exchange(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int SetBkMode(HDC hdc, int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  return Exchange(hdc, 0, [&](DcState& s) { return Swap(s.bkMode, mode); });
}
int GetBkMode(HDC hdc) {
  return Exchange(hdc, 0, [](DcState& s) { return s.bkMode; });
}
UINT SetTextAlign(HDC hdc, UINT align) {
  return Exchange(hdc, GDI_ERROR, [&](DcState& s) { return Swap(s.textAlign, align); });
}
UINT GetTextAlign(HDC hdc) {
  return Exchange(hdc, GDI_ERROR, [](DcState& s) { return s.textAlign; });
}
int SetROP2(HDC hdc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange(hdc, 0, [&](DcState& s) { return Swap(s.rop2, mode); });
}
int GetROP2(HDC hdc) {
  return Exchange(hdc, 0, [](DcState& s) { return s.rop2; });
}
int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(hdc, 0, [&](DcState& s) { return Swap(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc) {
  return Exchange(hdc, 0, [](DcState& s) { return s.stretchMode; });
}
int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(hdc, 0, [&](DcState& s) { return Swap(s.polyFillMode, mode); });
}
int GetPolyFillMode(HDC hdc) {
  return Exchange(hdc, 0, [](DcState& s) { return s.polyFillMode; });
}
int SetArcDirection(HDC hdc, int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return Exchange(hdc, 0, [&](DcState& s) { return Swap(s.arcDirection, direction); });
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return Exchange(hdc, FALSE, [&](DcState& s) {
    Report(previous, Swap(s.brushOrigin, POINT{x, y}));
    return TRUE;
  });
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) {
  return Exchange(hdc, CLR_INVALID, [&](DcState& s) { return Swap(s.dcBrushColor, c); });
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c) {
  return Exchange(hdc, CLR_INVALID, [&](DcState& s) { return Swap(s.dcPenColor, c); });
}

// Mapping modes. The fixed metric and English modes map their unit to
// pixels at 96 per inch with the y axis pointing up; MM_ISOTROPIC and
// MM_ANISOTROPIC take their extents from the caller.
int SetMapMode(HDC hdc, int mode) {
  auto dc = LookupDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& s = dc->State();
  const int previous = s.mapMode;
  s.mapMode = mode;
  const int unitsPerInch[] = {0, 0, 254, 2540, 100, 1000, 1440};
  if (mode == MM_TEXT) {
    s.windowExtent = s.viewportExtent = SIZE{1, 1};
  } else if (mode < MM_ISOTROPIC) {
    s.windowExtent = SIZE{unitsPerInch[mode], unitsPerInch[mode]};
    s.viewportExtent = SIZE{kDpi, -kDpi};
  } else if (previous < MM_ISOTROPIC) {
    // Leaving a fixed mode keeps its scale until the caller sets extents.
    dc->FitIsotropic();
  }
  return previous;
}

int GetMapMode(HDC hdc) {
  return Exchange(hdc, 0, [](DcState& s) { return s.mapMode; });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return Exchange(hdc, FALSE, [&](DcState& s) {
    Report(previous, Swap(s.windowOrigin, POINT{x, y}));
    return TRUE;
  });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return Exchange(hdc, FALSE, [&](DcState& s) {
    Report(previous, Swap(s.viewportOrigin, POINT{x, y}));
    return TRUE;
  });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  return Exchange(hdc, FALSE, [&](DcState& s) {
    Report(previous, s.windowOrigin);
    s.windowOrigin.x += dx, s.windowOrigin.y += dy;
    return TRUE;
  });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  return Exchange(hdc, FALSE, [&](DcState& s) {
    Report(previous, s.viewportOrigin);
    s.viewportOrigin.x += dx, s.viewportOrigin.y += dy;
    return TRUE;
  });
}

namespace {

// Extents only change in the two scalable modes; elsewhere the call is
// accepted and ignored, as Windows does.
BOOL SetExtent(HDC hdc, int cx, int cy, SIZE* previous, SIZE DcState::*extent) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  DcState& s = dc->State();
  Report(previous, s.*extent);
  if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return TRUE;
  if (cx == 0 || cy == 0) return FALSE;
  s.*extent = SIZE{cx, cy};
  dc->FitIsotropic();
  return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, SIZE* previous) {
  return SetExtent(hdc, cx, cy, previous, &DcState::windowExtent);
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, SIZE* previous) {
  return SetExtent(hdc, cx, cy, previous, &DcState::viewportExtent);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
  return Exchange(hdc, FALSE, [&](DcState& s) { return Report(origin, s.windowOrigin), TRUE; });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  return Exchange(hdc, FALSE, [&](DcState& s) { return Report(origin, s.viewportOrigin), TRUE; });
}
BOOL GetWindowExtEx(HDC hdc, SIZE* extent) {
  return Exchange(hdc, FALSE, [&](DcState& s) { return Report(extent, s.windowExtent), TRUE; });
}
BOOL GetViewportExtEx(HDC hdc, SIZE* extent) {
  return Exchange(hdc, FALSE, [&](DcState& s) { return Report(extent, s.viewportExtent), TRUE; });
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  auto dc = LookupDc(hdc);
  if (!dc || !points) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  auto dc = LookupDc(hdc);
  if (!dc || !points) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i]);
  return TRUE;
}
