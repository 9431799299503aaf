// The outside programs of the suite that the browser starts from the
// application folder and waits for: the report tool and the prescription
// packager.
#pragma once

#include "datafiles/WaitedPrograms.h"
#include "mfc/CString.h"

// "\"<folder>\hrv_report_tool.exe\" <client> <session> <1 open display|0 script>".
CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay);
