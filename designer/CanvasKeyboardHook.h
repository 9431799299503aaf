// The canvas's keyboard hook: one per thread, installed when the canvas has
// loaded its instruments or placed a new one, so that the editing keys act
// on the current instrument wherever in the canvas the focus lies (an
// instrument's own controls take the keys otherwise):
// - Delete takes the current instrument off the canvas (its design-time
//   deletion, which asks first);
// - Ctrl+C makes it the instrument to paste; Ctrl+V, with no current
//   instrument, pastes;
// - the arrow keys move it by one pixel;
// - the context-menu key opens its menu 10 pixels inside its top left.
// An instrument busy with a modal interaction of its own (not ready) is left
// alone, and so is any key that goes to a window outside the canvas (a
// dialog the canvas opened): Delete in a dialog's edit box deletes no
// instrument.
#pragma once

#include "win32/UserTypes.h"

class CEditor;

namespace panelsmith {

class CanvasKeyboardHook {
 public:
  // The hook of this thread for the canvas, unless one is installed.
  static void Install(CEditor* canvas);
  // Removes this thread's hook when it serves the canvas.
  static void Remove(CEditor* canvas);
  static bool IsInstalled();

  // The key rules; true when the key was used (and is not passed on).
  static bool HandleKeyDown(CEditor& canvas, UINT key);

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
};

}  // namespace panelsmith
