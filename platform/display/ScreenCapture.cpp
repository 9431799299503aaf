#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>

namespace display {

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
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool ScreenCapture::SavePng(const std::filesystem::path& path) const {
  if (!width_) return false;
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height_; ++y)
    std::copy_n(&pixels_[static_cast<size_t>(y) * width_], width_, reinterpret_cast<uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace display
