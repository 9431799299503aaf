// A fake web view for the HTML5 player: it records the page scripts each
// library call would run, as the web view library forms them, and answers
// the page's size and frame count. A test points g_page at its page and
// installs kFake as the library.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/WebpaneFunctions.h"

namespace fake_webpane {

// The one fake view of a test.
struct FakePage {
  std::vector<std::string> scripts;
  std::u16string url;
  UINT width = 800, height = 600;
  int frames = 120;
  std::vector<RECT> bounds;
  bool created = false, deleted = false;
};
inline FakePage* g_page = nullptr;

inline std::string Flag(int flag) { return flag != 0 ? "true" : "false"; }
inline int Record(const std::string& script) {
  g_page->scripts.push_back(script);
  return 0;
}

inline const WebpaneFunctions kFake = {
    [] { return 0; },
    [] { return 0; },
    [](HWND, WebpaneHandle* view, int, HWND, void*, UINT, int, int) {
      g_page->created = true;
      *view = g_page;
      return 0;
    },
    [](WebpaneHandle, int, int, int, int) { return 0; },
    [](WebpaneHandle, LPCWSTR url) {
      g_page->url = url;
      return 1;  // the page sent "MediaLoaded"
    },
    [](WebpaneHandle, UINT* w, UINT* h) {
      *w = g_page->width;
      *h = g_page->height;
      return 0;
    },
    [](WebpaneHandle, int* count) {
      *count = g_page->frames;
      return 0;
    },
    [](WebpaneHandle, int f) { return Record("SetLoop(" + Flag(f) + ")"); },
    [](WebpaneHandle, int f) { return Record("SetPause(" + Flag(f) + ")"); },
    [](WebpaneHandle, int f) { return Record("SetReverse(" + Flag(f) + ")"); },
    [](WebpaneHandle, int f) { return Record("SetMute(" + Flag(f) + ")"); },
    [](WebpaneHandle, int speed) {
      char text[64];
      std::snprintf(text, sizeof text, "SetSpeed(%f)", speed / 100.0);
      return Record(text);
    },
    [](WebpaneHandle, int frame) { return Record("SetCurrentFrame(" + std::to_string(frame + 1) + ")"); },
    [](WebpaneHandle, int l, int t, int r, int b) {
      g_page->bounds.push_back(RECT{l, t, r, b});
      return 0;
    },
    [](WebpaneHandle, BOOL) { return 0; },
    [](WebpaneHandle) {
      g_page->deleted = true;
      return 0;
    },
};

}  // namespace fake_webpane
