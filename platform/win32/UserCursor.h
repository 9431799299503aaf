// The mouse cursor: the standard shapes, SetCursor and ShowCursor. Windows
// choose their cursor when the mouse moves over them (WM_SETCURSOR, whose
// default sets the class cursor over the client area and the arrow
// elsewhere); a display host shows the shape, headless it is only kept.
#pragma once

#include "win32/UserConstants.h"

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

// A standard cursor (null instance), or a cursor resource of a module. The
// program's busy cursor (resource 3049) was never shipped with it: it loads
// as the standard busy cursor.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);

namespace win32 {
// Makes a program's cursor resource known by number. Its pictures are not
// part of our resources, so it shows as the standard shape given (IDC_...);
// its handle is its own, apart from that shape's, so the program can tell
// which of its cursors is set.
void RegisterCursorResource(UINT id, LPCTSTR standardShape);
}  // namespace win32
// Answers the cursor it replaces; null hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Counts shows and hides; the cursor shows while the count is not
// negative. Answers the new count.
int ShowCursor(BOOL show);

namespace win32 {
// The standard shape a cursor handle stands for (IDC_ARROW for an unknown
// one), as its resource number; 0 while the cursor is hidden.
UINT_PTR ShownCursorShape();
}  // namespace win32

// Where the pointer is, in screen coordinates: the real pointer while a
// display host shows the windows, else the place the last mouse message
// taken from a queue reported (headless input has no other pointer).
BOOL GetCursorPos(POINT* point);
// Moves the tracked pointer (a display host's real pointer stays where the
// user holds it); kept inside the confinement.
BOOL SetCursorPos(int x, int y);
// Confines the pointer to a rectangle (screen coordinates), or frees it with
// null. Mouse input arriving from the display is held inside it, so the
// windows see a confined pointer even where the display cannot hold the
// real one back.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);

namespace win32 {
// A mouse message was taken from a queue: the tracked pointer follows it.
void TrackPointer(const MSG& msg);
// A point held inside the confinement, if any.
POINT ConfinedPoint(POINT screen);
}  // namespace win32
