// The canvas's keyboard hook: one per thread, installed when the canvas has
// loaded its instruments or placed a new one, so that the editing keys act
// on the current instrument wherever in the canvas the focus lies (an
// instrument's own controls take the keys otherwise). The rules themselves
// are the canvas's (CEditor::HandleDesignKey). Any key that goes to a window
// outside the canvas (a dialog the canvas opened) is left alone: Delete in a
// dialog's edit box deletes no instrument.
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

  // The canvas's key rules for a key going to it; true when the key was
  // used (and is not passed on).
  static bool HandleKeyDown(CEditor& canvas, UINT key);

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
};

}  // namespace panelsmith
