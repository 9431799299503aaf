#include "gdi/DeviceContext.h"

#include <cairo.h>

#include <cmath>

#include "gdi/Stock.h"

namespace gdi {
namespace {

void ResetObjects(DcState& state) {
  state.pen = StockAs<Pen>(BLACK_PEN);
  state.brush = StockAs<Brush>(WHITE_BRUSH);
  state.font = StockAs<Font>(SYSTEM_FONT);
  state.palette = StockAs<Palette>(DEFAULT_PALETTE);
}

LONG RoundToLong(double value) { return static_cast<LONG>(std::lround(value)); }

}  // namespace

DeviceContext::DeviceContext() : Object(OBJ_MEMDC) {
  ResetObjects(state_);
  state_.bitmap = StockBitmap();
}

DeviceContext::DeviceContext(cairo_surface_t* surface, POINT origin, RECT bounds) : Object(OBJ_DC) {
  Renew(surface, origin, bounds);
}

DeviceContext::~DeviceContext() { Park(); }

void DeviceContext::Renew(cairo_surface_t* surface, POINT origin, RECT bounds) {
  Park();
  surface_ = cairo_surface_reference(surface);
  origin_ = origin;
  bounds_ = bounds;
  ResetObjects(state_);
}

// Everything back to how a DC starts, without a surface; the saved states'
// room is kept.
void DeviceContext::Park() {
  state_ = DcState{};
  saved_.clear();
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  origin_ = POINT{0, 0};
  bounds_ = RECT{0, 0, 0, 0};
  systemClip_.reset();
  drawn_ = 0;
  handedOut_ = false;
  window_ = nullptr;
}

int DeviceContext::Save() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

// A positive level names a saved state (SaveDC's answer); a negative one
// counts back from the latest.
bool DeviceContext::Restore(int level) {
  const int count = static_cast<int>(saved_.size());
  const int index = level < 0 ? count + level : level - 1;
  if (level == 0 || index < 0 || index >= count) return false;
  state_ = std::move(saved_[index]);
  saved_.resize(index);
  return true;
}

cairo_surface_t* DeviceContext::Surface() const {
  return IsMemory() ? state_.bitmap->Surface() : surface_;
}

POINT DeviceContext::Origin() const { return IsMemory() ? POINT{0, 0} : origin_; }

RECT DeviceContext::Bounds() const {
  if (IsMemory()) return RECT{0, 0, state_.bitmap->Width(), state_.bitmap->Height()};
  return bounds_;
}

double DeviceContext::ScaleX() const {
  if (state_.mapMode == MM_TEXT) return 1;
  return state_.windowExtent.cx ? double(state_.viewportExtent.cx) / state_.windowExtent.cx : 1;
}

double DeviceContext::ScaleY() const {
  if (state_.mapMode == MM_TEXT) return 1;
  return state_.windowExtent.cy ? double(state_.viewportExtent.cy) / state_.windowExtent.cy : 1;
}

POINT DeviceContext::ToDevice(POINT p) const {
  return POINT{RoundToLong((p.x - state_.windowOrigin.x) * ScaleX()) + state_.viewportOrigin.x,
               RoundToLong((p.y - state_.windowOrigin.y) * ScaleY()) + state_.viewportOrigin.y};
}

POINT DeviceContext::ToLogical(POINT p) const {
  return POINT{RoundToLong((p.x - state_.viewportOrigin.x) / ScaleX()) + state_.windowOrigin.x,
               RoundToLong((p.y - state_.viewportOrigin.y) / ScaleY()) + state_.windowOrigin.y};
}

RECT DeviceContext::ToDeviceRect(const RECT& r) const {
  const POINT a = ToDevice(POINT{r.left, r.top});
  const POINT b = ToDevice(POINT{r.right, r.bottom});
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::FitIsotropic() {
  if (state_.mapMode != MM_ISOTROPIC || !state_.windowExtent.cx || !state_.windowExtent.cy) return;
  SIZE& v = state_.viewportExtent;
  const double sx = std::abs(double(v.cx) / state_.windowExtent.cx);
  const double sy = std::abs(double(v.cy) / state_.windowExtent.cy);
  if (sx > sy) {
    v.cx = static_cast<LONG>(std::copysign(std::lround(std::abs(state_.windowExtent.cx) * sy), v.cx));
  } else if (sy > sx) {
    v.cy = static_cast<LONG>(std::copysign(std::lround(std::abs(state_.windowExtent.cy) * sx), v.cy));
  }
}

Region DeviceContext::DeviceVisible() const {
  const RECT b = Bounds();
  const POINT o = Origin();
  Region all(RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y});
  if (systemClip_) all.Intersect(*systemClip_);
  if (state_.clip) all.Intersect(*state_.clip);
  return all;
}

Region DeviceContext::Visible() const {
  Region region = DeviceVisible();
  region.Translate(Origin().x, Origin().y);
  if (cairo_surface_t* surface = Surface()) {
    region.Intersect(Region(RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)}));
  }
  return region;
}

std::shared_ptr<const FontFace> DeviceContext::Face() const { return state_.font->At(std::abs(ScaleY())); }

COLORREF DeviceContext::PenColor() const {
  return state_.pen->FollowsDc() ? state_.dcPenColor : state_.pen->Color();
}

COLORREF DeviceContext::BrushColor() const {
  return state_.brush->FollowsDc() ? state_.dcBrushColor : state_.brush->Color();
}

std::shared_ptr<DeviceContext> LookupDc(HDC hdc) { return LookupAs<DeviceContext>(hdc); }

}  // namespace gdi
