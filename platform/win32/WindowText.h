// A window's text as one string, for the layers that read titles and
// captions rather than fill a buffer.
#pragma once

#include <string>

#include "win32/UserTypes.h"

// The window's whole text.
std::u16string WindowTextOf(HWND hwnd);
