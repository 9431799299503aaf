// Opening documents and web addresses with the desktop's own opener.
//
// The opener ("xdg-open", or the program that AURELON_DESKTOP_OPENER names)
// is started with the document as its one argument: an argument vector,
// never a shell, so nothing in the name is interpreted.
#pragma once

#include <string_view>

#include "win32/UserTypes.h"

#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// Only the verbs "open" and null (the default, which is open) are known.
// Answers a value above 32 on success, else SE_ERR_FNF when the opener
// cannot be started and SE_ERR_NOASSOC for another verb.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int show);

namespace win32 {

// Starts the desktop's opener on the target (a path as the suite writes it
// or a web address); false when the opener cannot be started or ends
// reporting that it could not open the target.
bool OpenWithDesktop(std::u16string_view target);

}  // namespace win32
