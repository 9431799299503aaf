// Pixel transfers: BitBlt and StretchBlt with ternary raster operations,
// PatBlt, TransparentBlt, AlphaBlend, SetPixel and GetPixel. They work on
// the 32-bit pixels directly, since Cairo has no raster operations.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gdi/Painter.h"
#include "gdi/PixelCopy.h"

using namespace gdi;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRgb = 0x00FFFFFFu;

uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
COLORREF ToColor(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// A ternary raster operation: bit (P << 2 | S << 1 | D) of the code says
// what each result bit is for that combination of pattern, source and
// destination bits.
uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  const unsigned code = (rop >> 16) & 0xFF;
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return kRgb;
    case 0xCC: return s;
    case 0xF0: return p;
    default: break;
  }
  uint32_t result = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result & kRgb;
}

uint32_t SnapToMonochrome(uint32_t p) {
  const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum >= 3 * 128 ? kRgb : 0;
}

// The DC's brush as a pattern pixel at device (x, y).
class PatternSource {
 public:
  explicit PatternSource(const DeviceContext& dc) : state_(dc.State()), brush_(*dc.State().brush) {
    color_ = ToPixel(dc.BrushColor());
    background_ = ToPixel(state_.bkColor);
  }
  bool IsNull() const { return brush_.IsNull() || (brush_.Style() == BS_PATTERN && !brush_.Pattern()); }
  uint32_t At(int x, int y) const {
    const int px = x - state_.brushOrigin.x, py = y - state_.brushOrigin.y;
    switch (brush_.Style()) {
      case BS_HATCHED: return Brush::HatchCovers(brush_.Hatch(), Wrap(px, 8), Wrap(py, 8)) ? color_ : background_;
      case BS_PATTERN: {
        const Bitmap& b = *brush_.Pattern();
        return b.Pixel(Wrap(px, b.Width()), Wrap(py, b.Height())) & kRgb;
      }
      default: return color_;
    }
  }

 private:
  static int Wrap(int v, int n) { return ((v % n) + n) % n; }
  const DcState& state_;
  const Brush& brush_;
  uint32_t color_, background_;
};

// A copy of the source pixels a blit reads, taken before the destination
// changes (they may be the same surface), already converted for the
// destination's colour depth.
class SourcePixels {
 public:
  SourcePixels(DeviceContext& source, const RECT& deviceRect, const DeviceContext& dest) {
    rect_ = deviceRect;
    const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
    pixels_.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    valid_.assign(pixels_.size(), false);
    BitmapAccess access(source.TargetBitmap(), false);
    cairo_surface_t* surface = source.Surface();
    if (!surface) return;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RECT bounds = source.Bounds();
    bounds.right = std::min<LONG>(bounds.right, cairo_image_surface_get_width(surface));
    bounds.bottom = std::min<LONG>(bounds.bottom, cairo_image_surface_get_height(surface));
    const POINT o = source.Origin();
    const Bitmap* sourceBitmap = source.TargetBitmap();
    const Bitmap* destBitmap = dest.TargetBitmap();
    const bool fromMono = sourceBitmap && sourceBitmap->IsMonochrome() && !(destBitmap && destBitmap->IsMonochrome());
    const bool toMono = destBitmap && destBitmap->IsMonochrome() && !(sourceBitmap && sourceBitmap->IsMonochrome());
    const uint32_t sourceBk = ToPixel(source.State().bkColor);
    const uint32_t destText = ToPixel(dest.State().textColor), destBk = ToPixel(dest.State().bkColor);
    for (int y = 0; y < height; ++y) {
      const int sy = rect_.top + y + o.y;
      if (sy < bounds.top || sy >= bounds.bottom) continue;
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * sy);
      for (int x = 0; x < width; ++x) {
        const int sx = rect_.left + x + o.x;
        if (sx < bounds.left || sx >= bounds.right) continue;
        uint32_t p = row[sx];
        // Monochrome sources paint black as the text colour and white as
        // the background colour; colour sources become white where they
        // match their background colour when copied into monochrome.
        if (fromMono) p = (p & kRgb) ? destBk : destText;
        if (toMono) p = (p & kRgb) == sourceBk ? kRgb : 0;
        pixels_[static_cast<size_t>(y) * width + x] = p;
        valid_[static_cast<size_t>(y) * width + x] = true;
      }
    }
  }

  // The pixel at device (x, y) of the source DC, when it exists.
  bool At(int x, int y, uint32_t& pixel) const {
    if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom) return false;
    const size_t index = static_cast<size_t>(y - rect_.top) * (rect_.right - rect_.left) + (x - rect_.left);
    pixel = pixels_[index];
    return valid_[index];
  }

 private:
  RECT rect_;
  std::vector<uint32_t> pixels_;
  std::vector<bool> valid_;
};

// A mapping of destination device pixels onto source device pixels, with
// mirroring when the two extents have opposite signs.
struct Mapping {
  double destStart, destLength, sourceStart, sourceLength;
  int Source(int d) const {
    const double u = (d + 0.5 - destStart) / destLength;
    return static_cast<int>(std::floor(sourceStart + u * sourceLength));
  }
  // The source pixels [first, last) under destination pixel d.
  void Range(int d, int& first, int& last) const {
    double a = sourceStart + (d - destStart) / destLength * sourceLength;
    double b = sourceStart + (d + 1 - destStart) / destLength * sourceLength;
    if (a > b) std::swap(a, b);
    first = static_cast<int>(std::floor(a + 1e-9));
    last = std::max(first + 1, static_cast<int>(std::ceil(b - 1e-9)));
  }
};

struct BlitGeometry {
  RECT dest;    // normalised device rectangle of the destination
  RECT source;  // normalised device rectangle of the source
  Mapping x, y;
};

BlitGeometry Geometry(const DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* source,
                      int xs, int ys, int ws, int hs) {
  POINT d0 = dest.ToDevice(POINT{x, y}), d1 = dest.ToDevice(POINT{x + width, y + height});
  POINT s0 = d0, s1 = d1;
  if (source) s0 = source->ToDevice(POINT{xs, ys}), s1 = source->ToDevice(POINT{xs + ws, ys + hs});
  // A negative extent runs from the start pixel itself backwards, so
  // "x + w - 1, -w" mirrors a picture onto the pixels x .. x + w - 1.
  auto backwards = [](POINT& a, POINT& b) {
    if (b.x < a.x) ++a.x, ++b.x;
    if (b.y < a.y) ++a.y, ++b.y;
  };
  backwards(d0, d1);
  if (source) backwards(s0, s1);
  BlitGeometry g;
  g.dest = RECT{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y)};
  g.source = RECT{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y)};
  g.x = Mapping{double(d0.x), double(d1.x - d0.x), double(s0.x), double(s1.x - s0.x)};
  g.y = Mapping{double(d0.y), double(d1.y - d0.y), double(s0.y), double(s1.y - s0.y)};
  return g;
}

// Calls f(destPixel&, deviceX, deviceY, sourceX, sourceY) for every visible
// destination pixel of the blit.
template <class F>
void ForEachPixel(Painter& painter, const BlitGeometry& g, F f) {
  const POINT o = painter.Origin();
  painter.ForEachSpan(g.dest, [&](uint32_t* row, int x0, int x1, int sy) {
    const int dy = sy - o.y;
    const int sourceY = g.y.Source(dy);
    for (int sx = x0; sx < x1; ++sx) f(row[sx], sx - o.x, dy, g.x.Source(sx - o.x), sourceY);
  });
}

// Averages the source pixels under a destination pixel (HALFTONE when
// shrinking).
bool Average(const SourcePixels& source, const BlitGeometry& g, int dx, int dy, uint32_t& out) {
  int x0, x1, y0, y1;
  g.x.Range(dx, x0, x1);
  g.y.Range(dy, y0, y1);
  unsigned long sum[3] = {0, 0, 0}, count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t p;
      if (!source.At(x, y, p)) continue;
      sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
      ++count;
    }
  if (!count) return false;
  out = ((sum[0] / count) << 16) | ((sum[1] / count) << 8) | (sum[2] / count);
  return true;
}

// A plain copy between two colour surfaces at one size, all of whose
// source pixels exist: each visible run of the destination is one copy of
// the source's row, the same pixels the general loop below gives (the
// fourth byte included, opaque in a window). Double-buffered windows copy their picture this
// way on every paint. False when the copy does not qualify.
bool CopyRows(DeviceContext& dest, DeviceContext& source, const BlitGeometry& g) {
  const Bitmap* sourceBitmap = source.TargetBitmap();
  const Bitmap* destBitmap = dest.TargetBitmap();
  if ((sourceBitmap && sourceBitmap->IsMonochrome()) || (destBitmap && destBitmap->IsMonochrome())) return false;
  if (g.x.destLength <= 0 || g.y.destLength <= 0 || g.x.sourceLength != g.x.destLength ||
      g.y.sourceLength != g.y.destLength)
    return false;
  cairo_surface_t* surface = source.Surface();
  // Source device pixel = destination device pixel + shift.
  const int shiftX = static_cast<int>(g.x.sourceStart - g.x.destStart);
  const int shiftY = static_cast<int>(g.y.sourceStart - g.y.destStart);
  // A copy within one surface may overlap itself. Along a row to the left
  // (a picture scrolled) each row's runs, taken left to right, read only
  // pixels no run has written yet; any other overlapping copy goes through
  // the general loop, which copies the source first.
  const bool within = surface == dest.Surface();
  if (!surface || (within && (shiftY != 0 || shiftX < 0))) return false;
  BitmapAccess access(source.TargetBitmap(), false);
  cairo_surface_flush(surface);
  RECT bounds = source.Bounds();
  bounds.right = std::min<LONG>(bounds.right, cairo_image_surface_get_width(surface));
  bounds.bottom = std::min<LONG>(bounds.bottom, cairo_image_surface_get_height(surface));
  const POINT o = source.Origin();
  const RECT needed{g.source.left + o.x, g.source.top + o.y, g.source.right + o.x, g.source.bottom + o.y};
  if (needed.left < bounds.left || needed.top < bounds.top || needed.right > bounds.right ||
      needed.bottom > bounds.bottom)
    return false;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Painter painter(dest);
  const POINT d = painter.Origin();
  const bool toWindow = dest.Window() != nullptr;
  painter.ForEachSpan(g.dest, [&](uint32_t* row, int x0, int x1, int y) {
    const int sy = y - d.y + shiftY + o.y, sx = x0 - d.x + shiftX + o.x;
    const unsigned char* from = data + static_cast<size_t>(stride) * sy + static_cast<size_t>(sx) * 4;
    if (!toWindow) {
      std::memmove(row + x0, from, static_cast<size_t>(x1 - x0) * 4);
      return;
    }
    // A copy within one row goes to the left only (see above): each pixel
    // is read before any write reaches it, four at a time too.
    CopyPixelsOpaque(row + x0, reinterpret_cast<const uint32_t*>(from), x1 - x0);
  });
  return true;
}

BOOL Transfer(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int xs, int ys, int ws, int hs,
              DWORD rop) {
  auto dest = LookupDc(destHandle);
  if (!dest) return FALSE;
  const bool needsSource = UsesSource(rop);
  auto source = needsSource ? LookupDc(sourceHandle) : nullptr;
  if (needsSource && !source) return FALSE;
  const BlitGeometry g = Geometry(*dest, x, y, width, height, source.get(), xs, ys, ws, hs);
  if (g.dest.right == g.dest.left || g.dest.bottom == g.dest.top) return TRUE;
  const PatternSource pattern(*dest);
  if (UsesPattern(rop) && pattern.IsNull()) return TRUE;
  if (source && ((rop >> 16) & 0xFF) == 0xCC && CopyRows(*dest, *source, g)) return TRUE;
  std::optional<SourcePixels> pixels;
  if (source) pixels.emplace(*source, g.source, *dest);
  const bool average = source && dest->State().stretchMode == HALFTONE &&
                       (g.source.right - g.source.left > g.dest.right - g.dest.left ||
                        g.source.bottom - g.source.top > g.dest.bottom - g.dest.top);
  const Bitmap* target = dest->TargetBitmap();
  const bool mono = target && target->IsMonochrome();
  const bool plainCopy = ((rop >> 16) & 0xFF) == 0xCC;
  const bool toWindow = dest->Window() != nullptr;

  Painter painter(*dest);
  ForEachPixel(painter, g, [&](uint32_t& d, int dx, int dy, int sx, int sy) {
    uint32_t s = 0;
    if (pixels) {
      const bool found = average ? Average(*pixels, g, dx, dy, s) : pixels->At(sx, sy, s);
      if (!found) return;
    }
    // A plain copy keeps the source's fourth byte: the alpha of a 32-bit
    // DIB that AlphaBlend reads later. A window's pixels have no alpha:
    // what is copied into it shows as it is, whatever that byte holds.
    if (plainCopy && !mono && !average) {
      d = toWindow ? s | kOpaque : s;
      return;
    }
    const uint32_t p = UsesPattern(rop) ? pattern.At(dx, dy) : 0;
    uint32_t result = Rop3(rop, p, s & kRgb, d & kRgb);
    if (mono) result = SnapToMonochrome(result);
    d = kOpaque | result;
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  return Transfer(dest, x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, int sourceWidth,
                int sourceHeight, DWORD rop) {
  if (UsesSource(rop) && (sourceWidth == 0 || sourceHeight == 0)) return FALSE;
  return Transfer(dest, x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  if (UsesSource(rop)) return FALSE;
  return Transfer(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int xs, int ys, int ws,
                    int hs, UINT transparent) {
  auto dest = LookupDc(destHandle);
  auto source = LookupDc(sourceHandle);
  if (!dest || !source || width <= 0 || height <= 0 || ws <= 0 || hs <= 0) return FALSE;
  const BlitGeometry g = Geometry(*dest, x, y, width, height, source.get(), xs, ys, ws, hs);
  const SourcePixels pixels(*source, g.source, *dest);
  const uint32_t key = ToPixel(transparent);
  Painter painter(*dest);
  ForEachPixel(painter, g, [&](uint32_t& d, int, int, int sx, int sy) {
    uint32_t s;
    if (pixels.At(sx, sy, s) && (s & kRgb) != key) d = kOpaque | (s & kRgb);
  });
  return TRUE;
}

// Source pixels are premultiplied by their alpha when AC_SRC_ALPHA is set,
// as Windows requires; the constant alpha scales everything.
BOOL AlphaBlend(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend) {
  auto dest = LookupDc(destHandle);
  auto source = LookupDc(sourceHandle);
  if (!dest || !source || width < 0 || height < 0 || ws < 0 || hs < 0 || blend.BlendOp != AC_SRC_OVER) return FALSE;
  const BlitGeometry g = Geometry(*dest, x, y, width, height, source.get(), xs, ys, ws, hs);
  const SourcePixels pixels(*source, g.source, *dest);
  const Bitmap* sourceBitmap = source->TargetBitmap();
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && sourceBitmap && sourceBitmap->BitsPixel() == 32;
  const unsigned k = blend.SourceConstantAlpha;
  Painter painter(*dest);
  ForEachPixel(painter, g, [&](uint32_t& d, int, int, int sx, int sy) {
    uint32_t s;
    if (!pixels.At(sx, sy, s)) return;
    const unsigned alpha = (perPixel ? (s >> 24) : 255) * k / 255;
    uint32_t out = kOpaque;
    for (int shift : {0, 8, 16}) {
      const unsigned sc = ((s >> shift) & 0xFF) * k / 255;
      const unsigned dc = (d >> shift) & 0xFF;
      out |= std::min(255u, sc + dc * (255 - alpha) / 255) << shift;
    }
    d = out;
  });
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(POINT{x, y});
  Painter painter(*dc);
  bool drawn = false;
  painter.ForEachSpan(RECT{p.x, p.y, p.x + 1, p.y + 1}, [&](uint32_t* row, int x0, int, int) {
    row[x0] = kOpaque | ToPixel(color);
    drawn = true;
  });
  return drawn ? color : CLR_INVALID;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(POINT{x, y});
  Painter painter(*dc, false);
  COLORREF color = CLR_INVALID;
  painter.ForEachSpan(RECT{p.x, p.y, p.x + 1, p.y + 1},
                      [&](uint32_t* row, int x0, int, int) { color = ToColor(row[x0]); });
  return color;
}
