// The back buffer of a top-level window on the screen (internal): xRGB
// pixels that the window's thread composes into with Cairo and the host's
// GTK thread puts into the X window rectangle by rectangle. The memory is
// shared with the X server (MIT-SHM) where the server can attach it, so a
// present costs the server's one copy and none of ours; elsewhere (a
// display on another machine) the same memory goes over the connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <gdk/gdk.h>

#include <cstdint>

namespace display {

// An area of an image that holds one pixel alone (image coordinates).
struct SolidArea {
  cairo_rectangle_int_t rect;
  uint32_t pixel;  // 0xFFRRGGBB

  bool Holds(const cairo_rectangle_int_t& r) const {
    return r.x >= rect.x && r.y >= rect.y && r.x + r.width <= rect.x + rect.width &&
           r.y + r.height <= rect.y + rect.height;
  }
};

class SharedImage {
 public:
  // Any thread: needs no X connection.
  SharedImage(int width, int height);
  // GTK thread once the image was put: detaches it from the server.
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_surface_t* Surface() const { return surface_; }
  // Any thread, as composing: writes the area's pixel into it.
  void Fill(const SolidArea& area);

  // GTK thread: whether the pixels can go into the window as they are
  // (a true-colour window of 24 bits in 32-bit pixels, laid out as ours).
  static bool Suits(GdkWindow* window);
  // GTK thread: puts the region's rectangles (image coordinates) into the
  // window at the same place, and waits until the server has taken them,
  // so that the next compose may write the memory again. A rectangle
  // inside `solid` is filled by the server instead: no pixels are sent.
  void Put(GdkWindow* window, const cairo_region_t* region, const SolidArea* solid);

 private:
  // The image on the window's connection, attached to the server's memory
  // where it can be.
  void Prepare(GdkWindow* window);
  // Has the server attach the segment; false when it cannot.
  bool Attach(GdkDisplay* display);

  int width_;
  int height_;
  int stride_;
  unsigned char* memory_ = nullptr;
  int segment_ = -1;  // the shared memory segment; -1 for plain memory
  cairo_surface_t* surface_ = nullptr;
  // Made at the first put, on the window's connection.
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shared_{};
  bool attached_ = false;
  GC gc_ = nullptr;
};

}  // namespace display
