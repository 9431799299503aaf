// A bitmap: an image surface of 32-bit xRGB pixels, plus, for a DIB
// section, the caller-visible pixel memory in the layout it asked for.
// Callers write that memory directly and read back what GDI drew, so the
// two are synchronised around every GDI access (Pull before, Push after a
// write). A 32-bit top-down DIB section shares its memory with the surface
// and needs no copying.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/DibFormat.h"
#include "gdi/GdiObject.h"

namespace gdi {

class Bitmap : public Object {
 public:
  // A device bitmap, all black. `bitsPixel` is what GetObject reports; a
  // monochrome bitmap (1) holds only black and white pixels.
  Bitmap(int width, int height, int bitsPixel);
  // A DIB section whose memory has `format`'s layout.
  explicit Bitmap(const DibFormat& format);
  ~Bitmap() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPixel() const { return bitsPixel_; }
  bool IsMonochrome() const { return bitsPixel_ == 1; }
  cairo_surface_t* Surface() const { return surface_; }

  uint32_t* Row(int y) const;
  uint32_t& Pixel(int x, int y) const { return Row(y)[x]; }

  bool IsDibSection() const { return dib_.has_value(); }
  void* DibBits() { return dibBits_; }
  const DibFormat* Dib() const { return dib_ ? &*dib_ : nullptr; }
  DibFormat* Dib() { return dib_ ? &*dib_ : nullptr; }
  void Pull();
  void Push();

 private:
  void CreateSurface(unsigned char* memory);

  int width_;
  int height_;
  int bitsPixel_;
  cairo_surface_t* surface_ = nullptr;
  std::optional<DibFormat> dib_;
  std::vector<uint8_t> dibMemory_;
  void* dibBits_ = nullptr;
  bool sharesMemory_ = false;
};

// Brings a bitmap's DIB memory in before GDI touches it and writes GDI's
// changes back when the scope ends.
class BitmapAccess {
 public:
  BitmapAccess(Bitmap* bitmap, bool write) : bitmap_(bitmap), write_(write) {
    if (bitmap_) bitmap_->Pull();
  }
  ~BitmapAccess() {
    if (bitmap_ && write_) bitmap_->Push();
  }
  BitmapAccess(const BitmapAccess&) = delete;
  BitmapAccess& operator=(const BitmapAccess&) = delete;

 private:
  Bitmap* bitmap_;
  bool write_;
};

}  // namespace gdi
