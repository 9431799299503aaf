// The folders of the data root's stored sessions that the session utilities
// walk: every folder two levels below "Clients" (client, then session), in
// the order the file system lists them.
#pragma once

#include <vector>

#include "mfc/CString.h"

std::vector<CString> ClientSessionFolders(const CString& dataRoot);
