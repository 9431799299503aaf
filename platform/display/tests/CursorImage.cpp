// The cursor the X server shows, for the cursor tests (Xlib stays out of
// the tests' own headers).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <string>

// The shape's size and pixels, as text two shapes can be told apart by.
std::string ShownCursorImage() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::string image;
  if (XFixesCursorImage* cursor = XFixesGetCursorImage(display)) {
    image = std::to_string(cursor->width) + "x" + std::to_string(cursor->height) + ":";
    for (int i = 0; i < cursor->width * cursor->height; ++i) image += std::to_string(cursor->pixels[i] & 0xFFFFFFFF) + ",";
    XFree(cursor);
  }
  XCloseDisplay(display);
  return image;
}
