// A text property of an X window, for the tests that look at what the
// window manager is told (Xlib stays out of the tests' own headers).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

std::string XTextProperty(unsigned long window, const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::string text;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8)
    text.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  XCloseDisplay(display);
  return text;
}

// A property of 32-bit items (as Xlib hands them: one long each).
std::vector<unsigned long> XCardinalProperty(unsigned long window, const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::vector<unsigned long> items;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return items;
}
