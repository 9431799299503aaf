// The session's working settings "SettingsTemp.dat" in the data root, built
// afresh before every session from the template "Settings.emp", the current
// favourite, the current channel set and the unit database; the seeds of
// algorithm-64 channels come from an earlier session when one is named.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// earlierSessionFolder: a session folder without a trailing backslash whose
// "Settings.dat" lends its algorithm-64 seeds, or empty. True when the
// working copy is complete and carries its session-copy trailer; false after
// a message, with the working copy as far as it was written.
bool CreateSessionSettingsTemp(HWND owner, const CString& earlierSessionFolder);

// Data root + "\SettingsTemp.dat".
CString SessionSettingsTempPath();
