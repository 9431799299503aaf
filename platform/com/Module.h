// The server's own life count: live objects and LockServer locks keep a
// server library loaded (DllCanUnloadNow answers S_FALSE while any remain).
// Each library that links this layer counts its own.
#pragma once

#include "win32/WinTypes.h"

namespace com {

void LockModule();
void UnlockModule();
LONG ModuleLockCount();

}  // namespace com
