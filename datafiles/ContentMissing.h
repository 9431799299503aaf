// The message of a start road that found nothing to start from.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// The text (whose insert 1 is the folder) names the folder looked in as the
// user finds it on disk.
void ShowContentMissing(HWND owner, const CString& text, const CString& folder);
