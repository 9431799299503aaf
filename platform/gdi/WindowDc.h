// Device contexts of windows, the update region, and rendering whole
// windows without a display.
//
// Every window owns an image surface the size of its window rectangle, made
// when it is first drawn into; its children own their own, and rendering
// a window composes them in z-order, each clipped to its parent's client
// area. Pixels a window never painted stay transparent, so a control that
// paints only its frame (a group box) shows what lies under it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "gdi/GdiTypes.h"

// RedrawWindow flags.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// A DC over the client area (null: over the whole screen), or over the
// whole window including its frame. Each is given back with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Copies the update region (client coordinates) into `region`; answers
// its complexity (NULLREGION when nothing needs painting).
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// Paints every window of the tree that needs it, then composes the window
// and its visible children, as a screen would show them, into a new
// bitmap of the window's size (null for an unknown window). A window that
// is hidden itself is still rendered; its hidden children are not.
HBITMAP RenderWindowToBitmap(HWND hwnd);
// The same into a PNG file, repainting everything first.
bool RenderWindowToPng(HWND hwnd, const std::filesystem::path& path);

namespace gdi {

// Composes what the window and its children last painted into `hdc` with
// the window's top-left corner at (x, y) of the DC, without repainting.
bool ComposeWindow(HWND hwnd, HDC hdc, int x, int y);
// The same at the DC's (0, 0) over the desktop: what no window covers
// shows the desktop's colour, as on a screen. With `solid`, a window that
// would compose as one opaque pixel alone (0xFFRRGGBB, with no child or
// caret over it) is not drawn: `solid` tells the pixel, for the caller to
// fill with it where and when it needs it.
bool ComposeOnDesktop(HWND hwnd, HDC hdc, std::optional<uint32_t>* solid = nullptr);

}  // namespace gdi
