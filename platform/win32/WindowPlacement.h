// A window's placement (its size state and restored rectangle) and deferred
// window positions: several windows moved, sized, shown or hidden as one
// batch, as a tab control swaps its pages.
#pragma once

#include "win32/UserTypes.h"

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;  // SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;

BOOL GetWindowPlacement(HWND hwnd, LPWINDOWPLACEMENT placement);

// A batch of window positions, applied in the order they were given when it
// ends. A failed DeferWindowPos ends the batch unapplied and answers null.
struct HDWP__;
using HDWP = HDWP__*;
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);
