// A set of pixels as a union of rectangles (a pixman region through
// cairo_region_t), with value semantics. Curved regions are built row by
// row, as Windows builds them.
#pragma once

#include <vector>

#include "gdi/GdiObject.h"

using cairo_region_t = struct _cairo_region;

namespace gdi {

class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region other) noexcept;
  ~Region();

  static Region Ellipse(const RECT& box);
  static Region RoundRect(const RECT& box, int cornerWidth, int cornerHeight);
  static Region Polygon(const std::vector<POINT>& points, int fillMode);

  bool IsEmpty() const;
  RECT Box() const;
  std::vector<RECT> Rects() const;
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& rect) const;
  bool operator==(const Region& other) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;

  void Intersect(const Region& other);
  void Unite(const Region& other);
  void Subtract(const Region& other);
  void Xor(const Region& other);
  void Translate(int dx, int dy);

  cairo_region_t* Raw() const { return region_; }

 private:
  void AddSpan(int left, int right, int y);
  cairo_region_t* region_;
};

class RegionObject : public Object {
 public:
  explicit RegionObject(Region region) : Object(OBJ_REGION), region(std::move(region)) {}
  Region region;
};

}  // namespace gdi
