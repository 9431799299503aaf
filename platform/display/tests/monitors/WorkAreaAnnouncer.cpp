/*
 * Sets _NET_WORKAREA on the root window over a short-lived connection of its own, or does nothing
 * when no display opens.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

void Announce(long x, long y, long width, long height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  // Xlib reads format 32 data as longs, even where a long has 64 bits.
  const long values[4] = {x, y, width, height};
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(values), 4);
  XCloseDisplay(display);
}

}  // namespace

void AnnounceWorkArea(long x, long y, long width, long height) { Announce(x, y, width, height); }
