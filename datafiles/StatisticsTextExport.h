// The statistics of the current session as a text file for a spreadsheet.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Writes the statistics of the current client's current session into path
// (replaced when it exists): for a script session a values line per step
// of each activity, for an open-display session one values line; with the
// export header option the client, channel set, script, session date, the
// activity and step titles and the statistics' names come first. Uses the
// session folder's "Statistics.dat" and "Protocol.dat", the current script,
// or "SettingsTemp.dat" for an open display. False after a reported failure.
bool ExportSessionStatisticsText(CString path, bool openDisplay, HWND owner);
