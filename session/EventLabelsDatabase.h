// "Labels.dat" in the data root, the predefined event labels: made from its
// empty template the first time it is needed; an existing file that cannot
// be opened is never replaced.
#pragma once

#include "mfc/CString.h"

class CADODatabase;
struct HWND__;
using HWND = HWND__*;

// Opens the labels database; false after telling the user why not.
bool OpenEventLabelsDatabase(HWND owner, CADODatabase& database);
