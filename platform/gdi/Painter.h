// One drawing operation on a DC's target: a Cairo context in device
// coordinates, clipped to the DC's visible region, aliased as GDI is, plus
// raw access to the 32-bit pixels for the operations Cairo has no operator
// for (raster operations, inversion). DIB memory is synchronised around it.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/DeviceContext.h"

namespace gdi {

class Painter {
 public:
  // With `mixPen`, drawing goes through the DC's binary raster operation
  // (SetROP2), as lines and shapes do; fills and blits copy.
  explicit Painter(DeviceContext& dc, bool write = true, bool mixPen = false);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  cairo_t* Cr() const { return cr_; }
  DeviceContext& Dc() const { return dc_; }
  bool Empty() const { return !cr_ || visible_.IsEmpty(); }
  // Visible pixels in surface coordinates, and where device (0, 0) is.
  const Region& Visible() const { return visible_; }
  POINT Origin() const { return origin_; }

  void SetColor(COLORREF color);
  // Makes the brush the source; false for the null brush.
  bool SetBrush(const Brush& brush);
  // Fills device pixels [left, right) x [top, bottom) with the brush.
  void FillRect(const RECT& device, const Brush& brush);
  void FillRect(const RECT& device, COLORREF color);

  // Raw pixels by surface coordinates. Call Flush() before touching them
  // after Cairo drew, and Dirty() after changing them.
  uint32_t* Row(int surfaceY) const;
  void Flush();
  void Dirty();

  // Calls f(row, x0, x1, y) for every visible run of pixels inside the
  // device rectangle, with surface coordinates; flushes and marks dirty
  // around it.
  template <class F>
  void ForEachSpan(const RECT& device, F f) {
    if (Empty()) return;
    Region area(RECT{device.left + origin_.x, device.top + origin_.y, device.right + origin_.x,
                     device.bottom + origin_.y});
    area.Intersect(visible_);
    Flush();
    for (const RECT& r : area.EachRect())
      for (int y = r.top; y < r.bottom; ++y) f(Row(y), static_cast<int>(r.left), static_cast<int>(r.right), y);
    Dirty();
  }

 private:
  void MixLayer();

  DeviceContext& dc_;
  BitmapAccess access_;
  cairo_surface_t* surface_ = nullptr;
  cairo_surface_t* layer_ = nullptr;  // what is drawn, before SetROP2 mixes it in
  cairo_t* cr_ = nullptr;
  Region visible_;
  POINT origin_;
};

// Pixels of one-pixel lines, kept as horizontal or vertical runs: a steep
// line is one rectangle per column stretch, not one per pixel, which keeps
// dense traces cheap to fill.
class PixelRuns {
 public:
  void Add(int x, int y);
  void Fill(Painter& painter, COLORREF color) const;
  bool Empty() const { return runs_.empty(); }
  // Empty again, keeping its buffer.
  void Clear() { runs_.clear(); }

 private:
  struct Run {
    int x, y, width, height;
  };
  std::vector<Run> runs_;
};

}  // namespace gdi
