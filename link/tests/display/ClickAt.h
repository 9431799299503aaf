// A left click at a point of a window's client area, made as the user makes
// it: real X pointer input on the test's own X server.
#pragma once

#include <string>

#include "XvfbServer.h"
#include "win32/Window.h"

namespace link_test {

inline bool ClickAt(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return testx::Xdo("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
}

}  // namespace link_test
