// Writing what the script editor changed in the working copy "Protocol.dat"
// (cycles, durations, screens, condition thresholds) back into a script
// file of the data root's Scripts folder: the current script itself, or a
// new file made from it.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// The description a script saved under the file name gets: the name less
// its ".prt", cut to 50 characters when the name is longer than 54.
CString SavedScriptDescription(const CString& fileName);

// Writes the working copy's activities, steps and phases into a copy of the
// current script, compacts it, appends a fresh trailer and only then puts it
// in place under fileName (".prt", no folder), so that a save stopped half
// way leaves that file as it was. The current script name becomes fileName.
// False after a message: text 262 (no copy), 189 (not openable), the
// outdated-file report, or 736, 732, 781 for an activity, step or phase the
// script does not have.
bool SaveScriptFromWorkingCopy(const CString& fileName, float totalDuration, HWND owner);
