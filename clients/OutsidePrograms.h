// The outside programs of the suite that the browser starts from the
// application folder and waits for: the report tool and the prescription
// packager.
#pragma once

#include "mfc/CString.h"

// "\"<folder>\hrv_report_tool.exe\" <client> <session> <1 open display|0 script>".
CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay);
// Starts the command line (in the working folder, or the program's own when
// empty) and waits for the program's end while the calling thread goes on
// handling its windows' messages, so they keep painting. False when the
// program could not be started.
bool RunProgramAndWait(CString commandLine, const CString& workingFolder);
