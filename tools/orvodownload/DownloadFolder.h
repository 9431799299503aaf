// The folder downloaded sessions go to: a per-user setting of the program
// (section "Storage", entry "Folder" under its registry key), the user's
// documents folder while none is stored.
#pragma once

#include "mfc/CString.h"

class CWinApp;

CString GetDownloadFolder(CWinApp& app);
void SetDownloadFolder(CWinApp& app, const CString& folder);
