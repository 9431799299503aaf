// A device context: the drawing state (selected objects, colours, modes,
// current position, mapping and clip) over a target surface.
//
// Three coordinate spaces meet here. Logical coordinates are what callers
// pass; the mapping mode turns them into device coordinates (pixels of this
// DC, (0, 0) at its top-left); adding the origin gives surface coordinates
// (pixels of the image surface drawn into). A memory DC's surface is the
// bitmap selected into it; a window DC's surface is the window's, seen
// through an origin offset and a clip rectangle.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/Region.h"

namespace gdi {

struct DcState {
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;  // memory DCs only
  std::shared_ptr<Palette> palette;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  POINT position{0, 0};
  POINT brushOrigin{0, 0};
  int mapMode = MM_TEXT;
  POINT windowOrigin{0, 0};
  POINT viewportOrigin{0, 0};
  SIZE windowExtent{1, 1};
  SIZE viewportExtent{1, 1};
  std::optional<Region> clip;  // device coordinates; none means the whole DC
};

class DeviceContext : public Object {
 public:
  // A memory DC, with the stock one-pixel bitmap selected.
  DeviceContext();
  // A DC over part of a surface.
  static constexpr DWORD kReusedType = OBJ_DC;
  DeviceContext(cairo_surface_t* surface, POINT origin, RECT bounds);
  ~DeviceContext() override;
  // A DC over a surface made again in place: exactly as a new one (stock
  // objects, no saved states, MM_TEXT, no clip, default colours and modes).
  void Renew(cairo_surface_t* surface, POINT origin, RECT bounds);
  bool Reusable() const override { return !IsMemory(); }
  void Park() override;

  DcState& State() { return state_; }
  const DcState& State() const { return state_; }
  int Save();
  bool Restore(int level);

  bool IsMemory() const { return Type() == OBJ_MEMDC; }
  cairo_surface_t* Surface() const;
  POINT Origin() const;
  // The drawable part of the surface, in surface coordinates.
  RECT Bounds() const;
  // The bitmap drawn into, for a memory DC.
  Bitmap* TargetBitmap() const { return IsMemory() ? state_.bitmap.get() : nullptr; }

  POINT ToDevice(POINT logical) const;
  POINT ToLogical(POINT device) const;
  // A logical rectangle in device coordinates, normalised so that
  // left <= right and top <= bottom.
  RECT ToDeviceRect(const RECT& logical) const;
  double ScaleX() const;
  double ScaleY() const;
  // Keeps the axes equally scaled in MM_ISOTROPIC by shrinking the
  // viewport extent along the longer axis.
  void FitIsotropic();

  // The pixels drawing may touch, in surface coordinates.
  Region Visible() const;
  // The visible pixels in device coordinates (the clip region, or the whole
  // DC without one).
  Region DeviceVisible() const;

  std::shared_ptr<const FontFace> Face() const;
  COLORREF PenColor() const;
  COLORREF BrushColor() const;

  // The part the window system lets this DC draw (BeginPaint's update
  // region), in device coordinates; no call of the DC's own widens it.
  void SetSystemClip(Region region) { systemClip_ = std::move(region); }
  // Counts drawing calls that wrote pixels, so the window system can tell
  // whether a procedure painted anything.
  void MarkDrawn() { ++drawn_; }
  int Drawn() const { return drawn_; }
  void ResetDrawn() { drawn_ = 0; }

  // A DC handed out for a window (null: the screen) by GetDC, GetWindowDC
  // or BeginPaint, which ReleaseDC and WindowFromDC know.
  void HandOut(HWND window) {
    handedOut_ = true;
    window_ = window;
  }
  bool HandedOut() const { return handedOut_; }
  HWND Window() const { return window_; }

 private:
  DcState state_;
  std::vector<DcState> saved_;
  cairo_surface_t* surface_ = nullptr;  // window DCs
  POINT origin_{0, 0};
  RECT bounds_{0, 0, 0, 0};
  std::optional<Region> systemClip_;
  int drawn_ = 0;
  bool handedOut_ = false;
  HWND window_ = nullptr;
};

std::shared_ptr<DeviceContext> LookupDc(HDC hdc);

}  // namespace gdi
