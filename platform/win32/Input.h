// Input for tests: what a user's click, key or typing would put in the
// window's queue, posted there and then taken through the thread's message
// path (hooks, TranslateMessage, the window procedure), so controls and the
// code that watches them see the same messages as with a real user.
//
// Each call runs the calling thread's waiting messages before it returns
// (the window must belong to the calling thread), so the action has had its
// effect. Inside a modal loop the loop takes them instead; Post* only posts.
#pragma once

#include <string_view>

#include "win32/Ctl.h"

namespace win32::test {

// Takes and dispatches every waiting message of the calling thread.
int PumpMessages();

// Posts a left button press and release at a client point (keys: MK_CONTROL,
// MK_SHIFT held; keys held with KeyDown count as well).
void PostClick(HWND hwnd, POINT at, UINT keys = 0);
void Click(HWND hwnd, POINT at, UINT keys = 0);
// At the middle of the client area.
void Click(HWND hwnd);
void DoubleClick(HWND hwnd, POINT at);
// Presses at `from`, moves to `to` with the button held, releases there.
void Drag(HWND hwnd, POINT from, POINT to);
void RightClick(HWND hwnd, POINT at);

// A key pressed and released: WM_KEYDOWN (which TranslateMessage turns into
// WM_CHAR for a character key) and WM_KEYUP.
void PostKey(HWND hwnd, WORD virtualKey);
void PressKey(HWND hwnd, WORD virtualKey);
// A key pressed and held (WM_KEYDOWN), and its release (WM_KEYUP): Shift or
// Ctrl held this way count for the clicks and keys in between, in
// GetKeyState as in their MK_ flags.
void KeyDown(HWND hwnd, WORD virtualKey);
void KeyUp(HWND hwnd, WORD virtualKey);

// Each character as typed: WM_CHAR.
void TypeText(HWND hwnd, std::u16string_view text);

// Works a window's own scroll bar (SB_HORZ or SB_VERT) as a user does, which
// tells the window with WM_HSCROLL / WM_VSCROLL (no control in lParam): a
// click on an arrow or the page area (SB_LINEUP ... SB_PAGEDOWN, SB_TOP,
// SB_BOTTOM) followed by SB_ENDSCROLL.
void ScrollWindowBar(HWND hwnd, int bar, UINT code);
// Drags the bar's thumb to a position: SB_THUMBTRACK (meanwhile
// GetScrollInfo's track position is the dragged one), SB_THUMBPOSITION,
// SB_ENDSCROLL.
void DragScrollThumb(HWND hwnd, int bar, int position);

// Clicks the item as a user picks it: a list box row, a combo box's list
// row (dropping the list down first), a list view item or a tab. Answers
// false for another class or an index without an item.
bool SelectItem(HWND hwnd, int index, UINT keys = 0);
// Clicks a tree item's label, or its expand button.
bool ClickTreeItem(HWND hwnd, HTREEITEM item);
bool ClickTreeButton(HWND hwnd, HTREEITEM item);

}  // namespace win32::test
