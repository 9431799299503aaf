// The web view library's functions as the HTML5 player calls them: one
// table, over the exports of the library Webpane (loaded by name, as
// media/WebpaneLibrary.h does for every caller), or a test's fake view. A view is the library's opaque handle.
#pragma once

#include "win32/UserTypes.h"
#include "win32/WinTypes.h"

using WebpaneHandle = void*;

struct WebpaneFunctions {
  // Prepares COM on the calling thread; Release undoes nothing.
  int (*Init)();
  int (*Release)();
  // (parent, out view, reserved, window to notify, callback value,
  // notification message, reserved, load flag: 1 = a navigation completes
  // when the page sends "MediaLoaded").
  int (*CreateView)(HWND parent, WebpaneHandle* view, int reserved1, HWND notify, void* callbackValue, UINT message,
                    int reserved2, int loadFlag);
  // Creates the web view with these bounds; returns when it exists.
  int (*InitView)(WebpaneHandle view, int left, int top, int right, int bottom);
  // Returns when the navigation completed (non-zero) or after 5000 ms.
  int (*Navigate)(WebpaneHandle view, LPCWSTR url);
  // The page's GetNominalWidth() and GetNominalHeight().
  int (*GetDimensions)(WebpaneHandle view, UINT* width, UINT* height);
  // The page's GetFramesCount().
  int (*GetFrames)(WebpaneHandle view, int* count);
  // "SetLoop(%s)", "SetPause(%s)", "SetReverse(%s)", "SetMute(%s)".
  int (*SetLoop)(WebpaneHandle view, int flag);
  int (*SetPause)(WebpaneHandle view, int flag);
  int (*SetReverse)(WebpaneHandle view, int flag);
  int (*SetMute)(WebpaneHandle view, int flag);
  // "SetSpeed(%f)" with speed / 100.
  int (*SetSpeed)(WebpaneHandle view, int speed);
  // "SetCurrentFrame(%d)" with frame + 1: pages count frames from 1.
  int (*GotoFrame)(WebpaneHandle view, int frame);
  int (*SetBounds)(WebpaneHandle view, int left, int top, int right, int bottom);
  int (*SetVisible)(WebpaneHandle view, BOOL visible);
  int (*DeleteView)(WebpaneHandle view);
};

// The table in use: the one set last, or the library's when none is (null
// sets it back).
const WebpaneFunctions* Webpane();
void SetWebpane(const WebpaneFunctions* functions);
