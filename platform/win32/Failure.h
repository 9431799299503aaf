// How the API functions fail: the thread's last error set and the failure
// value of the caller's result type answered.
#pragma once

#include "win32/WinError.h"

namespace win32 {

// FALSE, 0 or an empty object, after setting the last error.
template <typename Result = BOOL>
Result Fail(DWORD error) {
  SetLastError(error);
  return Result{};
}

}  // namespace win32
