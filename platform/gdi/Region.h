// A set of pixels as a union of rectangles (a pixman region), with value
// semantics. Curved regions are built row by row, as Windows builds them.
// An empty region and a rectangle are held in place: every paint clips by
// a few of them, and they allocate nothing.
#pragma once

#include <pixman.h>

#include <vector>

#include "gdi/GdiObject.h"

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
  // The same rectangles, read in place.
  class RectRange {
   public:
    class Iterator {
     public:
      explicit Iterator(const pixman_box32_t* box) : box_(box) {}
      RECT operator*() const { return RECT{box_->x1, box_->y1, box_->x2, box_->y2}; }
      Iterator& operator++() {
        ++box_;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return box_ != other.box_; }

     private:
      const pixman_box32_t* box_;
    };
    RectRange(const pixman_box32_t* boxes, int count) : boxes_(boxes), count_(count) {}
    Iterator begin() const { return Iterator(boxes_); }
    Iterator end() const { return Iterator(boxes_ + count_); }

   private:
    const pixman_box32_t* boxes_;
    int count_;
  };
  RectRange EachRect() const;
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

 private:
  void AddSpan(int left, int right, int y);
  pixman_region32_t region_;
};

class RegionObject : public Object {
 public:
  explicit RegionObject(Region region) : Object(OBJ_REGION), region(std::move(region)) {}
  Region region;
};

}  // namespace gdi
