/*
 * Keeps the surface that is drawn on in step with a DIB section's own pixel memory: Pull converts
 * its rows into the surface and Push converts them back, while a shared buffer needs neither.
 */
#include "gdi/Bitmap.h"

#include <cairo.h>

#include <cstring>

namespace gdi {

// A size below 1 becomes 1, so 0 x 5 gives a 1 x 5 surface.
Bitmap::Bitmap(int width, int height, int bitsPixel)
    : Object(OBJ_BITMAP), width_(std::max(width, 1)), height_(std::max(height, 1)), bitsPixel_(bitsPixel) {
  CreateSurface(nullptr);
}

Bitmap::Bitmap(const DibFormat& format)
    : Object(OBJ_BITMAP), width_(format.Width()), height_(format.Height()), bitsPixel_(format.BitsPerPixel()),
      dib_(format) {
  // The surface and dibBits_ may point into this vector, so it must not be resized later.
  dibMemory_.assign(format.ImageSize(), 0);
  dibBits_ = dibMemory_.data();
  sharesMemory_ = format.BitsPerPixel() == 32 && format.TopDown() && format.Colors().empty();
  CreateSurface(sharesMemory_ ? dibMemory_.data() : nullptr);
}

// Runs before dibMemory_ is freed, which a sharing surface still points into.
Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }

void Bitmap::CreateSurface(unsigned char* memory) {
  if (memory) {
    surface_ = cairo_image_surface_create_for_data(memory, CAIRO_FORMAT_RGB24, width_, height_, width_ * 4);
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_surface_flush(surface_);
  for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, 0xFF000000u);
  cairo_surface_mark_dirty(surface_);
}

uint32_t* Bitmap::Row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * y);
}

void Bitmap::Pull() {
  if (!dib_ || sharesMemory_) return;
  cairo_surface_flush(surface_);
  for (int y = 0; y < height_; ++y) dib_->ReadRow(dib_->Row(dibBits_, y), Row(y), 0, width_);
  cairo_surface_mark_dirty(surface_);
}

void Bitmap::Push() {
  // Needed for shared memory too: Cairo's pending drawing must reach it before the caller reads.
  cairo_surface_flush(surface_);
  if (!dib_ || sharesMemory_) return;
  for (int y = 0; y < height_; ++y) dib_->WriteRow(Row(y), dib_->Row(dibBits_, y), 0, width_);
}

}  // namespace gdi
