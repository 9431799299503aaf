// Bringing stored statistics definitions back in line with the current
// channel set after it was edited.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Script case (openDisplay false): the [Statistic] rows of the script file
// and, withTrends, its trends, trend reports and trend points. Open-display
// case: the reviewed [ODStatistics] rows of "SettingsTemp.dat", copied
// into the current session's "Settings.dat" when anything changed.
// What names a missing channel goes silently; a changed algorithm, an item
// beyond the channel's array or a failed trend is deleted once the user
// answered Yes (asked once per call); changed descriptions are rewritten
// after one warning. False when a file or table cannot be opened or the
// user answered No (what was done until then stays).
bool RemoveStatisticsOfMissingChannels(bool openDisplay, bool withTrends, HWND owner, const CString& script);
