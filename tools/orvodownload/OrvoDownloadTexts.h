// The tool's numbered texts (131 and 2000 on) live in its language library
// "OrvoDownloadLan.dll" of the program folder, loaded once at start; every
// thread may read them afterwards.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// Loads the library from the folder; false when it cannot be loaded. Later
// calls answer true without loading anything.
bool LoadOrvoDownloadLanguage(const CString& folder);
// The loaded library, or null.
HMODULE OrvoDownloadLanguageModule();
// The text of that number; empty before the library is loaded or when it
// has no such text.
CString OrvoText(int number);
