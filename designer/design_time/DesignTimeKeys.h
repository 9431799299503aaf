// The canvas's keyboard rules: what the keys do to the current instrument
// while it is ready (no modal interaction of its own running), and the
// paste onto an empty selection.
#pragma once

#include "win32/WinTypes.h"

class CScreen;

namespace design {

class DesignTimeKeys {
 public:
  // True when the key was taken. `selected` is the number of selected
  // instruments: deleting takes one at a time.
  static bool Handle(CScreen& canvas, UINT key, int selected);
};

}  // namespace design
