// Outside programs of the suite that a window starts and waits for while it
// keeps handling its messages, so it goes on painting.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Starts the command line (in the working folder, or the program's own when
// empty) and waits for the program's end, at most the time-out in
// milliseconds, while the calling thread goes on handling its windows'
// messages. The held window, when given, takes no input meanwhile: it goes
// on painting but the user cannot work in it until the program has ended.
// False when the program could not be started or did not end in time (it
// is left running then).
bool RunProgramAndWait(CString commandLine, const CString& workingFolder, DWORD timeout = INFINITE,
                       HWND heldWindow = nullptr);
// How long the browser holds still after an outside program it waited for
// has ended, before it goes on: the program's own windows are gone by then.
inline constexpr DWORD kSettleAfterOutsideProgramMs = 1000;

// The suite's HRV report tool of the application folder on one session:
// "<folder>\hrv_report_tool.exe <client> <session> <1 open display|0 script>",
// the program's path quoted as its own argument.
CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay);

// Runs the outside report generator on the client data file written for it
// ("ClientInfoTemp.txt") and waits for its end; the file holds the client's
// health data, so it is deleted once the generator has ended (or could not
// start). The arguments (file paths) are each quoted, so a blank in a path
// does not split it. The held window, when given, takes no input meanwhile.
// False when the generator could not be started.
bool RunReportGeneratorAndWait(const CString& program, const std::vector<CString>& arguments = {},
                               HWND heldWindow = nullptr);
