// The caret: the text cursor of the thread's focused window, kept as state
// (owner, shape, place, shown or hidden) for the painter and for tests. As on
// Windows each thread has at most one caret; a new one replaces it, and it
// goes with its window. It starts hidden: each HideCaret needs a ShowCaret
// to undo it.
#pragma once

#include "win32/UserConstants.h"

// A null bitmap makes a solid caret; (HBITMAP)1 a grey one. A zero width or
// height takes the system's border size.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// hwnd must own the caret (null: whatever window of the thread owns it).
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// In the owner's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

namespace win32 {

// The calling thread's caret, for the painter and for tests.
struct CaretState {
  HWND owner = nullptr;
  HBITMAP bitmap = nullptr;
  RECT rect{};  // the client-area rectangle it covers
  bool visible = false;
};
CaretState CurrentCaret();

// The window is being destroyed: its caret goes. On the window's thread.
void ForgetCaretOf(HWND hwnd);

}  // namespace win32
