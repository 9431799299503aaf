// The warning boxes of the session helpers: a numbered language text built
// in the program-wide message text, owned by the caller's window and
// captioned with the application title.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// The text alone.
void ShowSessionWarning(HWND owner, int textNumber);
// The text followed directly by a file name or path, no separator.
void ShowSessionWarningWithName(HWND owner, int textNumber, const CString& name);
// The text used as a format with the one insert for its "%s".
void ShowSessionWarningFormatted(HWND owner, int textNumber, const CString& insert);
