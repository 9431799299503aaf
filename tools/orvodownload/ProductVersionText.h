// The product version of a module's version resource as the About box
// shows it.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// "%u.%u.%u.%u" of the product version, most significant part first; empty
// when the module is null or its file carries no version resource.
CString ProductVersionText(HMODULE module);
