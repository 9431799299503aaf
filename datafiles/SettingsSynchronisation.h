// Bringing a settings file ("Settings.dat" of a session folder or the
// working "SettingsTemp.dat") in line with the current channel set.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// In place: rows that the channel set no longer has are deleted, rows it
// gained are added from its own settings, and rows whose channel changed
// its algorithm or its kind of second input are rewritten; values the user
// set stay. False after a message; changes made before the failing step
// stay stored.
bool SyncSettingsWithChannelSet(HWND owner, const CString& settingsPath);
