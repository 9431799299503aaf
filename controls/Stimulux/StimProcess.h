// What all stimulus controls of a process share: the full-screen size and
// the monitor chosen for it, and the one "Stim Window" with the control
// that owns it.
#pragma once

#include <atomic>

#include "win32/UserTypes.h"

class CQZStimulux2;

namespace stim {

struct ProcessState {
  std::atomic<int> monitorChoice{1};  // 1 primary, 2 secondary
  std::atomic<int> fullWidth{0};
  std::atomic<int> fullHeight{0};
  std::atomic<HWND> stimWindow{nullptr};
  std::atomic<CQZStimulux2*> owner{nullptr};
  std::atomic<HMONITOR> monitor{nullptr};
};

ProcessState& Process();

}  // namespace stim
