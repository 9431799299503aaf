/*
 * Keeps a window's pixels in one block of memory that Cairo draws into and X copies from, with a
 * System V segment preferred and Cairo's own allocation as the fallback. The constructor settles
 * the memory without touching X; the first Put goes through Prepare, which creates the GC and
 * XImage and tries Attach once. After that, Put clips each rectangle and sends it through shared
 * memory, over the connection, or as a server-side fill. A failed attach sets a flag shared by the
 * process, so later images skip the segment altogether.
 */
#include "SharedImage.h"

#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>

namespace display {
namespace {

// Once a server refused to attach our memory (a display on another
// machine), every image goes over the connection. Set on the GTK thread,
// read where windows compose.
std::atomic<bool> serverRefusesSharing{false};

constexpr int kDepth = 24;

int NativeByteOrder() {
  const uint32_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

// Whether the server keeps pixels of depth 24 in 32 bits, as ours are.
bool ServerTakes32BitPixels(Display* display) {
  // The answer is remembered for the last display asked about, so repeated checks cost no round
  // trip.
  static Display* asked = nullptr;
  static bool takes = false;
  if (asked == display) return takes;
  asked = display;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  takes = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == kDepth) takes = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  // Matching size is not enough: with the opposite byte order the server would read 0xFFRRGGBB
  // back to front.
  takes = takes && ImageByteOrder(display) == NativeByteOrder();
  return takes;
}

}  // namespace

SharedImage::SharedImage(int width, int height)
    : width_(width), height_(height), stride_(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width)) {
  // For example, a width of 101 gives a stride of 404 bytes, and 10 rows then need 4040.
  const size_t bytes = size_t(stride_) * size_t(height_);
  if (!serverRefusesSharing) segment_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_ >= 0) {
    void* memory = shmat(segment_, nullptr, 0);
    // shmat reports failure as -1, not null. The segment is removed at once, and memory_ stays
    // null so that Cairo allocates instead.
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(segment_, IPC_RMID, nullptr);
      segment_ = -1;
    } else {
      memory_ = static_cast<unsigned char*>(memory);
    }
  }
  surface_ = memory_ ? cairo_image_surface_create_for_data(memory_, CAIRO_FORMAT_RGB24, width_, height_, stride_)
                     : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  if (!memory_) {
    memory_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
  }
}

// The surface goes before shmdt because it points into the segment; in the fallback case
// destroying it also frees memory_.
SharedImage::~SharedImage() {
  if (attached_) {
    XShmDetach(display_, &shared_);
    XSync(display_, False);
  }
  if (image_) {
    image_->data = nullptr;  // the memory is ours
    XDestroyImage(image_);
  }
  if (gc_) XFreeGC(display_, gc_);
  cairo_surface_destroy(surface_);
  if (segment_ < 0) return;
  shmdt(memory_);
  // Removed once the server let go of it too.
  if (!attached_) shmctl(segment_, IPC_RMID, nullptr);
}

bool SharedImage::Suits(GdkWindow* window) {
  GdkVisual* visual = gdk_window_get_visual(window);
  guint32 red = 0, green = 0, blue = 0;
  gdk_visual_get_red_pixel_details(visual, &red, nullptr, nullptr);
  gdk_visual_get_green_pixel_details(visual, &green, nullptr, nullptr);
  gdk_visual_get_blue_pixel_details(visual, &blue, nullptr, nullptr);
  return gdk_visual_get_visual_type(visual) == GDK_VISUAL_TRUE_COLOR && gdk_visual_get_depth(visual) == kDepth &&
         red == 0xFF0000 && green == 0xFF00 && blue == 0xFF && ServerTakes32BitPixels(GDK_WINDOW_XDISPLAY(window));
}

void SharedImage::Prepare(GdkWindow* window) {
  // Later calls return here, so the connection and visual of the first window stay in use.
  if (image_) return;
  display_ = GDK_WINDOW_XDISPLAY(window);
  Visual* visual = GDK_VISUAL_XVISUAL(gdk_window_get_visual(window));
  gc_ = XCreateGC(display_, GDK_WINDOW_XID(window), 0, nullptr);
  if (segment_ >= 0 && !serverRefusesSharing) {
    attached_ = XShmQueryExtension(display_) && Attach(gdk_window_get_display(window));
    serverRefusesSharing = !attached_;
  }
  image_ = attached_ ? XShmCreateImage(display_, visual, kDepth, ZPixmap, shared_.shmaddr, &shared_, width_, height_)
                     : XCreateImage(display_, visual, kDepth, ZPixmap, 0, reinterpret_cast<char*>(memory_), width_,
                                    height_, 32, stride_);
  // XShmCreateImage takes no stride, so Cairo's is set here to keep the rows of both views
  // aligned.
  image_->bytes_per_line = stride_;
}

bool SharedImage::Attach(GdkDisplay* gdkDisplay) {
  shared_.shmid = segment_;
  shared_.shmaddr = reinterpret_cast<char*>(memory_);
  shared_.readOnly = True;
  gdk_x11_display_error_trap_push(gdkDisplay);
  XShmAttach(display_, &shared_);
  // XShmAttach only queues a request; the sync brings any error back while the trap is still in
  // place.
  XSync(display_, False);
  if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0) return false;
  // The segment goes when both sides have let go of it.
  shmctl(segment_, IPC_RMID, nullptr);
  return true;
}

// Clips to the image first: x = -5 with width 20 fills columns 0 to 14. Flushing before and
// marking dirty after keeps Cairo in step with pixels written behind its back.
void SharedImage::Fill(const SolidArea& area) {
  const int left = std::max(0, area.rect.x), top = std::max(0, area.rect.y);
  const int right = std::min(width_, area.rect.x + area.rect.width);
  const int bottom = std::min(height_, area.rect.y + area.rect.height);
  if (right <= left || bottom <= top) return;
  cairo_surface_flush(surface_);
  for (int y = top; y < bottom; ++y)
    std::fill_n(reinterpret_cast<uint32_t*>(memory_ + size_t(stride_) * size_t(y)) + left, right - left, area.pixel);
  cairo_surface_mark_dirty_rectangle(surface_, left, top, right - left, bottom - top);
}

void SharedImage::Put(GdkWindow* window, const cairo_region_t* region, const SolidArea* solid) {
  Prepare(window);
  cairo_surface_flush(surface_);
  const Drawable drawable = GDK_WINDOW_XID(window);
  const int count = cairo_region_num_rectangles(region);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    const int left = std::max(0, r.x), top = std::max(0, r.y);
    const int right = std::min(width_, r.x + r.width), bottom = std::min(height_, r.y + r.height);
    if (right <= left || bottom <= top) continue;
    // The clipped rectangle is tested, so parts outside the image cannot prevent a fill.
    if (solid && solid->Holds(cairo_rectangle_int_t{left, top, right - left, bottom - top})) {
      // The window's visual keeps red, green and blue where our pixel does.
      XSetForeground(display_, gc_, solid->pixel & 0xFFFFFF);
      XFillRectangle(display_, drawable, gc_, left, top, unsigned(right - left), unsigned(bottom - top));
    } else if (attached_)
      XShmPutImage(display_, drawable, gc_, image_, left, top, left, top, unsigned(right - left),
                   unsigned(bottom - top), False);
    else
      XPutImage(display_, drawable, gc_, image_, left, top, left, top, unsigned(right - left), unsigned(bottom - top));
  }
  // Shared puts are read by the server later, so returning earlier could let new drawing show up
  // in this frame.
  XSync(display_, False);
}

}  // namespace display
