// The current client's registration data for the outside report generator.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// Mode 1 writes "ClientInfoTemp.txt" in the data root's "VovuvererReport"
// folder: a line of 31 field labels and a line of the current client's
// values (all but the id quoted), joined by the list separator, through the
// export writer. Any other mode writes nothing and answers true. The output
// path is not used. False after a reported failure.
// The file is readable by its owner only; the launcher of the report
// generator deletes it once the generator has ended.
bool ExportClientsText(HWND owner, int mode, LPCTSTR outputPath);
// Data root + "\VovuvererReport\ClientInfoTemp.txt".
CString ClientInfoTempPath();
