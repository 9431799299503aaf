// Device input turned into messages on the window's thread (internal to the
// user half; the display host posts it, see DisplayHooks.h).
#pragma once

#include <optional>
#include <string>

#include "win32/DisplayHooks.h"

namespace win32 {

// The message a device event makes, with the hit test, WM_SETCURSOR,
// activation and double-click detection done on the calling thread; nothing
// when the event goes to no window (a disabled one, say).
std::optional<MSG> CookDeviceInput(const DeviceInput& input);

// The text the input method typed with a key-down message made from device
// input, taken once; nothing for a message of another origin.
std::optional<std::u16string> TakeTypedText(const MSG& keyDown);

}  // namespace win32
