/*
 * Keeps a set of pixels in a pixman region and wraps pixman's calls so that copying, combining and
 * querying work on plain values. RoundRect and Polygon work out which pixels of a row are inside
 * and hand them to AddSpan, which unites them into the region one row at a time; Ellipse goes
 * through RoundRect. Rectangles are half-open: left and top belong to them, right and bottom do
 * not. Corners given in reverse order are put right before pixman sees them.
 */
#include "gdi/Region.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace gdi {
namespace {

cairo_rectangle_int_t ToCairo(const RECT& r) {
  const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  return {left, top, right - left, bottom - top};
}

pixman_box32_t ToBox(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

}  // namespace

Region::Region() { pixman_region32_init(&region_); }

// ToCairo has ordered the corners, so the sizes are not negative; a negative one would turn huge
// in the cast to unsigned. A rectangle without width or height gives an empty region.
Region::Region(const RECT& rect) {
  const cairo_rectangle_int_t r = ToCairo(rect);
  pixman_region32_init_rect(&region_, r.x, r.y, unsigned(r.width), unsigned(r.height));
}

// The initialisation must come first: pixman's copy looks at the storage the destination already
// holds.
Region::Region(const Region& other) {
  pixman_region32_init(&region_);
  pixman_region32_copy(&region_, &other.region_);
}

// The other keeps an empty region: a moved pixman region owns its
// rectangles, or points at pixman's shared empty data.
Region::Region(Region&& other) noexcept : region_(other.region_) { pixman_region32_init(&other.region_); }

// Taking the argument by value serves copies and moves alike. The old rectangles leave with
// `other` and are freed by its destructor.
Region& Region::operator=(Region other) noexcept {
  std::swap(region_, other.region_);
  return *this;
}

Region::~Region() { pixman_region32_fini(&region_); }

// Adds the pixels [left, right) of row y. The early return also keeps a negative width out of the
// unsigned cast.
void Region::AddSpan(int left, int right, int y) {
  if (right <= left) return;
  pixman_region32_union_rect(&region_, &region_, left, y, unsigned(right - left), 1);
}

// Corners as large as the box leave no straight sides. A reversed box gives negative sizes here,
// which RoundRect takes by their absolute value.
Region Region::Ellipse(const RECT& box) { return RoundRect(box, box.right - box.left, box.bottom - box.top); }

// Each row keeps the pixels whose centres lie inside the shape: a rectangle
// whose corners are quarter ellipses of the given width and height.
Region Region::RoundRect(const RECT& box, int cornerWidth, int cornerHeight) {
  const cairo_rectangle_int_t b = ToCairo(box);
  Region region;
  const double rx = std::min(std::abs(cornerWidth), b.width) / 2.0;
  const double ry = std::min(std::abs(cornerHeight), b.height) / 2.0;
  for (int y = b.y; y < b.y + b.height; ++y) {
    const double centreY = y + 0.5;
    double inset = 0;
    const double top = b.y + ry, bottom = b.y + b.height - ry;
    const double dy = centreY < top ? top - centreY : centreY > bottom ? centreY - bottom : 0;
    // For a 4 by 4 box with 4 by 4 corners, rx = ry = 2. Row 0 has its centre at 0.5, so dy = 1.5
    // and inset is about 0.68: the span is [1, 3). Row 1 has dy = 0.5 and inset about 0.06, giving
    // [0, 4). The inner max keeps rounding from putting a negative number under the root.
    if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
    region.AddSpan(static_cast<int>(std::lround(b.x + inset)), static_cast<int>(std::lround(b.x + b.width - inset)), y);
  }
  return region;
}

// Rasterised with Cairo (aliased, pixel centres) into a mask, then read
// back row by row.
Region Region::Polygon(const std::vector<POINT>& points, int fillMode) {
  Region region;
  if (points.size() < 3) return region;
  LONG minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
  for (const POINT& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int width = maxX - minX, height = maxY - minY;
  if (width <= 0 || height <= 0) return region;
  // The mask covers just the bounding box, so points are shifted by the minimum going in and spans
  // are shifted back coming out.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(mask);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  for (const POINT& p : points) cairo_line_to(cr, p.x - minX, p.y - minY);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Drawing has to be flushed before the bytes are read directly. Rows lie `stride` bytes apart,
  // which can be more than `width`.
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<size_t>(stride) * y;
    // The body advances x itself, past one clear pixel or a whole run. With minX = 10, a row of
    // clear, set, set, clear adds the span [11, 13).
    for (int x = 0; x < width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && row[x]) ++x;
      region.AddSpan(start + minX, x + minX, y + minY);
    }
  }
  cairo_surface_destroy(mask);
  return region;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&region_); }

// Empty regions answer the same zero rectangle, whatever extents pixman still holds for them.
RECT Region::Box() const {
  if (IsEmpty()) return RECT{0, 0, 0, 0};
  const pixman_box32_t* box = pixman_region32_extents(&region_);
  return RECT{box->x1, box->y1, box->x2, box->y2};
}

// The range points into the region's own storage, so it must not outlive the region or be used
// after a change to it. Rects makes a copy for callers who need one.
Region::RectRange Region::EachRect() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
  return RectRange(boxes, count);
}

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> rects;
  for (const RECT& r : EachRect()) rects.push_back(r);
  return rects;
}

bool Region::Contains(int x, int y) const { return pixman_region32_contains_point(&region_, x, y, nullptr); }

// A partial overlap is enough, since only PIXMAN_REGION_OUT counts as a miss.
bool Region::Overlaps(const RECT& rect) const {
  pixman_box32_t box = ToBox(rect);
  return pixman_region32_contains_rectangle(&region_, &box) != PIXMAN_REGION_OUT;
}

bool Region::operator==(const Region& other) const { return pixman_region32_equal(&region_, &other.region_); }

int Region::Complexity() const {
  const int count = pixman_region32_n_rects(&region_);
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Intersect(const Region& other) { pixman_region32_intersect(&region_, &region_, &other.region_); }
void Region::Unite(const Region& other) { pixman_region32_union(&region_, &region_, &other.region_); }
void Region::Subtract(const Region& other) { pixman_region32_subtract(&region_, &region_, &other.region_); }

// What only `other` has must be taken first, because the second subtraction overwrites this
// region. For [0, 10) and [5, 15), `outside` is [10, 15), this region becomes [0, 5), and the
// union holds both.
void Region::Xor(const Region& other) {
  Region outside;
  pixman_region32_subtract(&outside.region_, &other.region_, &region_);
  pixman_region32_subtract(&region_, &region_, &other.region_);
  pixman_region32_union(&region_, &region_, &outside.region_);
}

void Region::Translate(int dx, int dy) { pixman_region32_translate(&region_, dx, dy); }

}  // namespace gdi
