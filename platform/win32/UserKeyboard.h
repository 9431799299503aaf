// The state of the keyboard and the mouse buttons, as the input seen so far
// leaves it.
//
// Each thread keeps its own state (GetKeyState), which moves as its key and
// mouse messages are taken from its queue, so while a click is handled the
// state says which keys were down when the user clicked. Without a device the
// process-wide state (GetAsyncKeyState) follows the same input as it is
// taken by any thread. Mouse messages carry the button, Shift and Ctrl state
// in their MK_ flags: the buttons follow them, and Shift and Ctrl count as
// down while the flags say so, until the next key or mouse input.
#pragma once

#include "win32/UserConstants.h"

// Bit 15 set: the key is down; bit 0 set: the key is toggled on (Caps Lock).
SHORT GetKeyState(int virtualKey);
// Bit 15 set: the key is down; bit 0 set: it was pressed since the last call.
SHORT GetAsyncKeyState(int virtualKey);
// The calling thread's 256 key states (0x80 down, 0x01 toggled).
BOOL GetKeyboardState(LPBYTE keyState);
BOOL SetKeyboardState(LPBYTE keyState);

namespace win32 {
// An input message was taken from the calling thread's queue.
void NoteInputTaken(const MSG& msg);
// A test click made with Shift or Ctrl is over: the keys it held are up.
void EndMouseModifiers();
// Whether a key is held by key messages in the process-wide state, without
// the side effect of GetAsyncKeyState on its "pressed since" bit.
bool IsKeyDownAnywhere(int virtualKey);
}  // namespace win32
