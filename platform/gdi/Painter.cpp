/*
 * Carries out one drawing operation on a DC's surface through Cairo, from the constructor that
 * sets up the clipped context to the destructor that finishes the work. Drawing goes straight to
 * the surface or, when a raster operation other than copying is asked for, to a transparent layer
 * that the destructor mixes in. Such results therefore reach the target only when the painter goes
 * out of scope. With no surface or nothing visible there is no Cairo context, and callers must
 * check Empty() before using it. One-pixel lines are gathered as runs first and then filled in a
 * single call.
 */
#include "gdi/Painter.h"

#include <cairo.h>

#include "gdi/Stock.h"

namespace gdi {
namespace {

// The caller owns the returned pattern and must destroy it. The tile can be released here because
// the pattern holds its own reference.
cairo_pattern_t* HatchPattern(const Brush& brush, COLORREF color, const DcState& state) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(tile);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  auto argb = [](COLORREF c) {
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  const uint32_t ink = argb(color);
  // Zero is a fully transparent pixel, so in transparent mode the gaps between the hatch lines
  // keep what was there.
  const uint32_t paper = state.bkMode == OPAQUE ? argb(state.bkColor) : 0;
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + stride * y);
    for (int x = 0; x < 8; ++x) row[x] = Brush::HatchCovers(brush.Hatch(), x, y) ? ink : paper;
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_surface_destroy(tile);
  return pattern;
}

}  // namespace

Painter::Painter(DeviceContext& dc, bool write, bool mixPen)
    : dc_(dc), access_(dc.TargetBitmap(), write), visible_(dc.Visible()), origin_(dc.Origin()) {
  // Done before the early return below, so the DC is marked even when nothing of it is visible.
  if (write) dc.MarkDrawn();
  surface_ = dc.Surface();
  if (!surface_ || visible_.IsEmpty()) return;
  cairo_surface_flush(surface_);
  if (mixPen && dc.State().rop2 != R2_COPYPEN) {
    // The layer has the surface's size, so both share coordinates. A new image surface is
    // transparent, which lets MixLayer tell drawn pixels by their alpha.
    layer_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface_),
                                        cairo_image_surface_get_height(surface_));
  }
  cr_ = cairo_create(layer_ ? layer_ : surface_);
  // The visible region is in surface coordinates, so the clip must be set before the translation
  // that moves drawing to device coordinates.
  for (const RECT& r : visible_.EachRect()) cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr_);
  cairo_translate(cr_, origin_.x, origin_.y);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

Painter::~Painter() {
  // The context goes first, so that drawing on the layer is finished before its pixels are read.
  if (cr_) cairo_destroy(cr_);
  if (layer_) {
    MixLayer();
    cairo_surface_destroy(layer_);
  }
  if (surface_) cairo_surface_flush(surface_);
}

// Combines every drawn pixel of the layer with the target by the binary
// raster operation: bit (P << 1 | D) of (code - 1) is the result for pen
// bit P and destination bit D.
void Painter::MixLayer() {
  cairo_surface_flush(layer_);
  // The codes start at 1. R2_XORPEN is 7, giving table 6 with bits 1 and 2 set: (~p & d) | (p &
  // ~d), which is exclusive or.
  const unsigned table = static_cast<unsigned>(dc_.State().rop2 - 1);
  const unsigned char* data = cairo_image_surface_get_data(layer_);
  const int stride = cairo_image_surface_get_stride(layer_);
  for (const RECT& r : visible_.EachRect()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const auto* drawn = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
      uint32_t* target = Row(y);
      for (int x = r.left; x < r.right; ++x) {
        if ((drawn[x] >> 24) < 128) continue;
        const uint32_t p = drawn[x], d = target[x];
        uint32_t result = 0;
        for (unsigned i = 0; i < 4; ++i)
          if (table & (1u << i)) result |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
        // The inversions above also affect the alpha byte, so it is set to opaque again.
        target[x] = 0xFF000000u | (result & 0x00FFFFFFu);
      }
    }
  }
  cairo_surface_mark_dirty(surface_);
}

void Painter::SetColor(COLORREF color) {
  cairo_set_source_rgb(cr_, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// False also for a pattern brush without a bitmap; the source is then unchanged and the caller
// must not fill. Needs a context, so FillRect checks Empty() first.
bool Painter::SetBrush(const Brush& brush) {
  const COLORREF color = brush.FollowsDc() ? dc_.State().dcBrushColor : brush.Color();
  cairo_pattern_t* pattern = nullptr;
  switch (brush.Style()) {
    case BS_NULL:
      return false;
    case BS_HATCHED:
      pattern = HatchPattern(brush, color, dc_.State());
      break;
    case BS_PATTERN:
      if (brush.Pattern()) {
        brush.Pattern()->Pull();
        pattern = cairo_pattern_create_for_surface(brush.Pattern()->Surface());
      }
      break;
    default:
      SetColor(color);
      return true;
  }
  if (!pattern) return false;
  // Patterns line up with the DC's origin plus the brush origin, so
  // neighbouring fills continue each other.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  // A pattern matrix maps from drawing coordinates to the pattern, hence the negated origin: with
  // a brush origin of 3, x = 3 takes the tile's column 0.
  cairo_matrix_init_translate(&matrix, -dc_.State().brushOrigin.x, -dc_.State().brushOrigin.y);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(cr_, pattern);
  // The context keeps its own reference to the source, so this one can be given up.
  cairo_pattern_destroy(pattern);
  return true;
}

void Painter::FillRect(const RECT& r, const Brush& brush) {
  if (Empty() || r.right <= r.left || r.bottom <= r.top || !SetBrush(brush)) return;
  cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr_);
}

void Painter::FillRect(const RECT& r, COLORREF color) {
  if (Empty() || r.right <= r.left || r.bottom <= r.top) return;
  SetColor(color);
  cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr_);
}

// Needs a surface, and does not check the row. The stride counts bytes, so the offset is added
// before the cast to pixels.
uint32_t* Painter::Row(int surfaceY) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * surfaceY);
}

void Painter::Flush() {
  if (surface_) cairo_surface_flush(surface_);
}

void Painter::Dirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

namespace {

// Grows a run by the pixel at `at` when it touches either end of the run.
bool ExtendRun(int& start, int& length, int at) {
  // A run at 5 of length 3 covers 5 to 7: 8 lengthens it, 4 moves its start back, and 6 is refused
  // although it lies inside.
  if (start + length == at) {
    ++length;
    return true;
  }
  if (start - 1 != at) return false;
  --start;
  ++length;
  return true;
}

}  // namespace

// Only the latest run is tried, so pixels should arrive in drawing order. A single pixel can still
// grow either way; after that its direction is fixed. A pixel given twice may start a run that
// overlaps an earlier one.
void PixelRuns::Add(int x, int y) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (last.height == 1 && last.y == y && ExtendRun(last.x, last.width, x)) return;
    if (last.width == 1 && last.x == x && ExtendRun(last.y, last.height, y)) return;
  }
  runs_.push_back(Run{x, y, 1, 1});
}

void PixelRuns::Fill(Painter& painter, COLORREF color) const {
  if (painter.Empty() || runs_.empty()) return;
  cairo_t* cr = painter.Cr();
  painter.SetColor(color);
  // With the winding rule overlapping runs are filled once; an even-odd rule would leave holes
  // where two of them cover the same pixel.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (const Run& run : runs_) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
  cairo_fill(cr);
}

}  // namespace gdi
