// Keys of the X keyboard as the window system names them (internal).
#pragma once

#include <cstdint>

#include "win32/UserConstants.h"

namespace display {

struct VirtualKey {
  WORD code = 0;       // 0: a key the window system has no name for
  bool extended = false;
};

// The virtual key of a GDK key value (the unshifted meaning of the key, as
// Windows names keys by their place, not by what they type).
VirtualKey VirtualKeyOf(unsigned keyval);

}  // namespace display
