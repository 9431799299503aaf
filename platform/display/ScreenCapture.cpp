/*
 * Copies the X root window into memory as 0x00RRGGBB pixels, row after row without padding, to be
 * read one by one or written as a PNG. Take opens its own display connection and closes it again,
 * so At and SavePng work on the copy alone and need no X server.
 */
#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace display {

namespace {

// A screen of 24 or 32 bits depth, its pixels 0x??RRGGBB words in this
// machine's byte order: what an X server on the same machine answers, and
// read a row at a time instead of a call per pixel (a test polls the
// screen many times a second).
bool IsNativeRgb32(const XImage& image) {
  // The byte order has to match this machine's, because CopyRows copies the words unchanged.
  const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image.bits_per_pixel == 32 && image.byte_order == native && image.red_mask == 0xFF0000 &&
         image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

void CopyRows(const XImage& image, std::vector<uint32_t>& pixels) {
  for (int y = 0; y < image.height; ++y) {
    // Rows are found through bytes_per_line, since the image may pad them, while the target rows
    // are packed.
    const char* row = image.data + static_cast<ptrdiff_t>(y) * image.bytes_per_line;
    uint32_t* out = &pixels[static_cast<size_t>(y) * image.width];
    std::memcpy(out, row, static_cast<size_t>(image.width) * sizeof(uint32_t));
    // The top byte carries no colour and may hold anything, so it is cleared.
    for (int x = 0; x < image.width; ++x) out[x] &= 0xFFFFFF;
  }
}

}  // namespace

ScreenCapture ScreenCapture::Take() {
  ScreenCapture capture;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return capture;
  XWindowAttributes attributes{};
  const Window root = DefaultRootWindow(display);
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image) {
    capture.width_ = attributes.width;
    capture.height_ = attributes.height;
    capture.pixels_.resize(static_cast<size_t>(capture.width_) * static_cast<size_t>(capture.height_));
    if (IsNativeRgb32(*image))
      CopyRows(*image, capture.pixels_);
    else
      for (int y = 0; y < capture.height_; ++y)
        for (int x = 0; x < capture.width_; ++x)
          capture.pixels_[static_cast<size_t>(y) * capture.width_ + x] =
              static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return capture;
}

COLORREF ScreenCapture::At(int x, int y) const {
  // A point outside the capture answers 0, the same value as a black pixel; in an empty capture
  // that is every point.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  // COLORREF keeps red in the low byte, so the pixel 0x112233 is answered as 0x332211.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool ScreenCapture::SavePng(const std::filesystem::path& path) const {
  if (!width_) return false;
  std::error_code error;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height_; ++y)
    std::copy_n(&pixels_[static_cast<size_t>(y) * width_], width_, reinterpret_cast<uint32_t*>(data + y * stride));
  // Cairo must be told that the pixels were changed directly, behind its back.
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace display
